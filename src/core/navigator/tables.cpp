#include "navigator/tables.h"

#include "navigator/catalogue.h"
#include "navigator/entry_tables.h"

namespace orva {

std::shared_ptr<const ListTable> EntryTable(const TableSources& sources, int entry) {
    if (entry == 70) return RecentTable(sources);
    if (entry >= 92 && entry <= 99) return ItemTable(sources, KindOfLeaf(entry), false);
    if (entry >= 100 && entry <= 105) return BaseTable(sources, entry);
    const bool aimed = (entry >= 161 && entry <= 164) || (entry >= 171 && entry <= 174) ||
                       (entry >= 181 && entry <= 184);
    if (aimed) return ItemTable(sources, KindOfLeaf(entry), true);
    return nullptr;
}

}  // namespace orva
