/*
 * Turns a row element's children into named values and converts their text into strings or 16- and
 * 32-bit integers. The constructor indexes each child once by a case-blind name key and keeps only
 * the first of any duplicate names. Each read then finds the child through find, takes its text
 * with textContent and, for integers, passes it through convertInteger. Every fault goes to the
 * reporter with one of the servicedoc error numbers, and the read leaves its target as it was.
 */
#include "NodeValues.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace servicedoc {
namespace {

bool isText(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Joins the texts of all descendants in document order. The library's walk keeps its place in
// the tree itself instead of on the stack, so any depth of nesting is gathered.
class TextGatherer : public pugi::xml_tree_walker {
public:
    explicit TextGatherer(std::string& buffer) : m_buffer(buffer) {}
    bool for_each(pugi::xml_node& node) override {
        if (isText(node)) {
            m_buffer += node.value();
        }
        return true;
    }

private:
    std::string& m_buffer;
};

// The text content of a node: a view of its one piece of text in the document, or the texts of
// all its descendants joined in buffer (which then backs the view).
std::string_view textContent(pugi::xml_node node, std::string& buffer) {
    if (isText(node)) {
        return node.value();
    }
    // A single text child is the usual shape of a value element, and its text is returned as a
    // view into the document with no copy.
    const pugi::xml_node first = node.first_child();
    if (isText(first) && !first.next_sibling()) {
        return first.value();
    }
    // Mixed or nested content is gathered into the caller's buffer, so the returned view is valid
    // only while that buffer lives and is not reused. An element with no children gathers nothing
    // and yields empty text.
    buffer.clear();
    TextGatherer gatherer(buffer);
    node.traverse(gatherer);
    return buffer;
}

// Equal only when both names have the same length and every character matches after ASCII
// upper-casing. For example, "userBid" matches "USERBID" but not "USERBIDX".
bool sameName(const char* nodeName, std::string_view name) {
    for (const char c : name) {
        if (*nodeName == '\0' || asciiUpper(*nodeName) != asciiUpper(c)) {
            return false;
        }
        ++nodeName;
    }
    return *nodeName == '\0';
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <typename Int>
bool convertInteger(std::string_view name, std::string_view text, Int& target,
                    const Reporter& report) {
    std::string_view digits = withoutBlanks(text);
    // The sign is noted and stripped once: "-12" leaves "12", while "--12" or "- 12" leaves text
    // that is not all digits and is reported as kNotANumber.
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        report({kNotANumber, QStringLiteral("要素 %1 の値 \"%2\" は数値ではありません。")
                                 .arg(toQString(name), toQString(text))});
        return false;
    }
    std::uint64_t magnitude = 0;
    const std::errc status =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude).ec;
    // The negative range reaches one further than the positive one.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) + (negative ? 1 : 0);
    // Too many digits for 64 bits make from_chars fail, which is reported as overflow too. For
    // qint16 the limit is 32767, or 32768 with a minus sign, so "-32768" converts and "32768" is
    // reported as kOverflow.
    if (status != std::errc() || magnitude > limit) {
        report({kOverflow, QStringLiteral("要素 %1 の値 \"%2\" は範囲外です。")
                               .arg(toQString(name), toQString(text))});
        return false;
    }
    // magnitude is at most 2^31 here, so it fits in qint64 and its negation cannot overflow before
    // the narrowing cast.
    const qint64 value = static_cast<qint64>(magnitude);
    target = static_cast<Int>(negative ? -value : value);
    return true;
}

} // namespace

bool toInteger(std::string_view name, std::string_view text, qint16& target,
               const Reporter& report) {
    return convertInteger(name, text, target, report);
}

bool toInteger(std::string_view name, std::string_view text, qint32& target,
               const Reporter& report) {
    return convertInteger(name, text, target, report);
}

} // namespace servicedoc

using servicedoc::nameKey;
using servicedoc::sameName;
using servicedoc::textContent;
using servicedoc::toQString;

NodeValues::NodeValues(pugi::xml_node element, const servicedoc::Reporter& report)
    : m_report(report) {
    for (const pugi::xml_node child : element.children()) {
        const std::string_view name = child.name();
        const quint32 key = nameKey(name);
        // A name seen before, in any letter case, is reported and skipped, so match later returns
        // its first occurrence.
        if (match(key, name)) {
            m_report({servicedoc::kDuplicateElement,
                      QStringLiteral("要素 %1 が重複しています。").arg(toQString(name))});
            continue;
        }
        m_children.append({key, child});
    }
}

const NodeValues::Child* NodeValues::match(quint32 key, std::string_view name) const {
    for (const Child& child : m_children) {
        // Equal keys alone could come from different names, so sameName confirms the match.
        if (child.key == key && sameName(child.node.name(), name)) {
            return &child;
        }
    }
    return nullptr;
}

pugi::xml_node NodeValues::find(Name name) const {
    if (const Child* child = match(name.key, name.text)) {
        return child->node;
    }
    m_report({servicedoc::kElementMissing,
              QStringLiteral("要素 %1 がありません。").arg(toQString(name.text))});
    return {};
}

void NodeValues::read(Name name, QString& target) const {
    if (const pugi::xml_node node = find(name)) {
        std::string buffer;
        target = toQString(textContent(node, buffer));
    }
}

template <typename Int> void NodeValues::readInteger(Name name, Int& target, Empty empty) const {
    const pugi::xml_node node = find(name);
    if (!node) {
        return;
    }
    std::string buffer;
    const std::string_view text = textContent(node, buffer);
    // Only text that is empty as given counts here. Text made only of blanks goes on to toInteger,
    // trims to nothing and is reported as kNotANumber.
    if (text.empty() && empty == Empty::IsZero) {
        target = 0;
        return;
    }
    servicedoc::toInteger(name.text, text, target, m_report);
}

void NodeValues::read(Name name, qint16& target) const {
    readInteger(name, target, Empty::IsError);
}

void NodeValues::read(Name name, qint32& target) const {
    readInteger(name, target, Empty::IsError);
}

void NodeValues::readEmptyAsZero(Name name, qint16& target) const {
    readInteger(name, target, Empty::IsZero);
}

void NodeValues::readEmptyAsZero(Name name, qint32& target) const {
    readInteger(name, target, Empty::IsZero);
}
