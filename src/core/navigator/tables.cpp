/*
 * As written, both table builders discard their sources, kind and entry and return null, so every
 * caller receives no table.
 */
#include "navigator/tables.h"

namespace orva {

std::shared_ptr<const ListTable> ItemTable(const TableSources& sources, ItemKind kind,
                                           bool withTwins) {
    (void)sources;
    (void)kind;
    (void)withTwins;
    return nullptr;
}

std::shared_ptr<const ListTable> EntryTable(const TableSources& sources, int entry) {
    (void)sources;
    (void)entry;
    return nullptr;
}

}  // namespace orva
