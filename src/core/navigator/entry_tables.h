#pragma once
// The tables of the catalogue entries whose texts are worked out when they
// are built: the base tables (100..105) and the recent projects (70).
#include <memory>

#include "navigator/tables.h"

namespace orva {

// The book kind of a base table entry: 100..105 give 1, 2, 3, 4, 16, 15;
// 0 for any other entry.
int BookOfBaseTable(int entry);
// The base table of entry 100..105; null for any other entry.
std::shared_ptr<const ListTable> BaseTable(const TableSources& sources, int entry);
// The recent-projects table (entry 70).
std::shared_ptr<const ListTable> RecentTable(const TableSources& sources);

}  // namespace orva
