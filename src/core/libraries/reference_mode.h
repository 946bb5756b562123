#pragma once
// What a check of the database references does with a reference whose base
// is found nowhere.

namespace orva {

// Opening and re-reading a project only repair: such a reference stays as it
// is (logged, and reported by the data check), so that a database out of
// reach for a while costs nothing. Only the explicit check replaces it by its
// book's default entry.
enum class ReferenceMode { RepairOnly, RepairAndReplace };

}  // namespace orva
