#pragma once
// Rows of the test tables carry a `name`: it names each instantiated case and is what
// GoogleTest prints for the row, instead of the row's raw bytes.

#include <concepts>
#include <ostream>
#include <string>

namespace table_rows {

template <typename Row>
concept NamedRow = requires(const Row& row) {
    { row.name } -> std::convertible_to<const char*>;
};

// Bring into the test's namespace with `using table_rows::PrintTo;`, where lookup finds it
// beside the rows.
template <NamedRow Row> void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

inline constexpr auto rowName = [](const auto& info) { return std::string(info.param.name); };

} // namespace table_rows
