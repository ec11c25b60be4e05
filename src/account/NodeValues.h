#pragma once

#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// Reading values out of the rows of the service's documents. A failure is reported with
// ReportError where it happens and the field it was meant for keeps its value, so a reader
// goes on with the next field and the next row.

namespace servicedoc {

// Numbers of the errors the readers report.
inline constexpr int kElementMissing = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kNotANumber = 13;
inline constexpr int kDuplicateElement = 457;

// The text content of a node: a view of its one piece of text in the document, or the texts of
// all its descendants joined in buffer (which then backs the view).
std::string_view textContent(pugi::xml_node node, std::string& buffer);

// Converts decimal text (optional sign, blanks around it allowed) into target. Empty,
// non-numeric or out-of-range text is reported and target keeps its value.
bool toInteger(std::string_view text, qint16& target);
bool toInteger(std::string_view text, qint32& target);

} // namespace servicedoc

// The values of a row: each child's text under the child's name. Names are matched without
// regard to the case of ASCII letters (the service's element names are ASCII). A name that
// occurs twice is reported once the row is taken and only its first occurrence counts.
class NodeValues {
public:
    explicit NodeValues(pugi::xml_node element);

    // The child of that name; a null node after reporting that the row has none.
    pugi::xml_node find(std::string_view name) const;

    // Copies the named value into target. A missing name, or for integers text that does not
    // convert, is reported and target keeps its value.
    void read(std::string_view name, QString& target) const;
    void read(std::string_view name, qint16& target) const;
    void read(std::string_view name, qint32& target) const;
    // As read, except that empty text sets target to 0 without an error.
    void readEmptyAsZero(std::string_view name, qint16& target) const;
    void readEmptyAsZero(std::string_view name, qint32& target) const;

private:
    enum class Empty { IsError, IsZero };
    template <typename Int> void readInteger(std::string_view name, Int& target, Empty empty) const;

    // Rows hold about twenty values; larger ones spill to the heap.
    QVarLengthArray<pugi::xml_node, 24> m_children;
};
