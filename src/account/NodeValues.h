#pragma once

#include "platform/base/ErrorInfo.h"

#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>
#include <functional>
#include <pugixml.hpp>
#include <string_view>

// Reading values out of the rows of the service's documents. A failure is handed to the
// reporter the reader was given, where it happens, and the field it was meant for keeps its
// value, so a reader goes on with the next field and the next row.

namespace servicedoc {

// Receives each fault a reader finds in a document.
using Reporter = std::function<void(const ErrorInfo&)>;

// Numbers of the errors the readers report.
inline constexpr int kElementMissing = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kNotANumber = 13;
inline constexpr int kDuplicateElement = 457;

// Converts the decimal text of the element name (optional sign, blanks around it allowed) into
// target. Empty, non-numeric or out-of-range text is reported and target keeps its value.
bool toInteger(std::string_view name, std::string_view text, qint16& target,
               const Reporter& report);
bool toInteger(std::string_view name, std::string_view text, qint32& target,
               const Reporter& report);

// Element names match without regard to the case of ASCII letters (the service's names are
// ASCII). The key is FNV-1a over the name in upper case, equal for names that match, so a
// lookup mostly compares two numbers.
constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr quint32 nameKey(std::string_view name) {
    quint32 key = 2166136261u;
    for (const char c : name) {
        key = (key ^ static_cast<unsigned char>(asciiUpper(c))) * 16777619u;
    }
    return key;
}

// The name of a value element as a reader writes it; its key is worked out when compiling.
struct ElementName {
    consteval ElementName(const char* name) : text(name), key(nameKey(text)) {}
    std::string_view text;
    quint32 key;
};

} // namespace servicedoc

// The values of a row: each child's text under the child's name. A name that occurs twice is
// reported when the row is taken, and only its first occurrence counts. Faults go to report,
// which must outlive the values.
class NodeValues {
public:
    using Name = servicedoc::ElementName;

    NodeValues(pugi::xml_node element, const servicedoc::Reporter& report);

    // Copies the named value into target. A missing name, or for integers text that does not
    // convert, is reported and target keeps its value.
    void read(Name name, QString& target) const;
    void read(Name name, qint16& target) const;
    void read(Name name, qint32& target) const;
    // As read, except that empty text sets target to 0 without an error.
    void readEmptyAsZero(Name name, qint16& target) const;
    void readEmptyAsZero(Name name, qint32& target) const;

private:
    // The child of that name; a null node after reporting that the row has none.
    pugi::xml_node find(Name name) const;

    enum class Empty { IsError, IsZero };
    template <typename Int> void readInteger(Name name, Int& target, Empty empty) const;

    struct Child {
        quint32 key;
        pugi::xml_node node;
    };
    const Child* match(quint32 key, std::string_view name) const;

    const servicedoc::Reporter& m_report;
    // Rows hold about twenty values; larger ones spill to the heap.
    QVarLengthArray<Child, 24> m_children;
};
