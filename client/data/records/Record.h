#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace GameFramework::Data {

/// How a record is laid out in a data file (docs/records.md).
enum class RecordForm {
    Class,   ///< An array of its fields; nil stands for an absent record.
    Struct,  ///< An array of its fields; never nil.
    Value,   ///< A map from field name to field; never nil.
};

/// A document that is cut short, or holds something other than the record asked for.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
concept Record = requires(T record) {
    T::kForm;
    record.Fields();
};

namespace Detail {

constexpr std::size_t CountFieldNames(std::string_view list) {
    std::size_t count = 1;
    for (char c : list) count += c == ',';
    return count;
}

template <std::size_t Count>
constexpr std::array<std::string_view, Count> SplitFieldNames(std::string_view list) {
    std::array<std::string_view, Count> names;
    for (std::string_view& name : names) {
        list.remove_prefix(list.find_first_not_of(", "));
        name = list.substr(0, list.find(','));
        list.remove_prefix(name.size());
    }
    return names;
}

}  // namespace Detail

/// Calls `visit` with the stored field of that name. False when the record has no such field.
template <Record T, class Visitor>
bool VisitField(T& record, std::string_view name, Visitor&& visit) {
    return std::apply(
        [&](auto&... fields) {
            std::size_t index = 0;
            return ((T::kFieldNames[index++] == name && (visit(fields), true)) || ...);
        },
        record.Fields());
}

}  // namespace GameFramework::Data

/// Declares a record's form and its stored fields, in file order. Reading, writing and the table export all work from
/// this one list; members left out of it exist at run time only.
#define RECORD_FIELDS(form, ...)                                                                                      \
    static constexpr auto kForm = ::GameFramework::Data::RecordForm::form;                                            \
    static constexpr auto kFieldNames =                                                                               \
        ::GameFramework::Data::Detail::SplitFieldNames<::GameFramework::Data::Detail::CountFieldNames(#__VA_ARGS__)>( \
            #__VA_ARGS__);                                                                                            \
    auto Fields() {                                                                                                   \
        return std::tie(__VA_ARGS__);                                                                                 \
    }                                                                                                                 \
    auto Fields() const {                                                                                             \
        return std::tie(__VA_ARGS__);                                                                                 \
    }
