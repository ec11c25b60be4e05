/*
 * Reads the four service accounts from an INI-style file: readSection collects the key=value lines
 * of one section, and readAccounts requires each of the four keys there, throwing on the first one
 * missing.
 */
#include "Accounts.h"

#include "common/FileIo.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace demo {
namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == text.npos) {
        return {};
    }
    // For "  a b \r", first is 2 and last is 4, giving substr(2, 3) == "a b"; a line of only
    // blanks becomes empty.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::map<std::string, std::string> readSection(const std::string& text,
                                               const std::string& section) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string current;
    for (std::string line; std::getline(lines, line);) {
        line = trimmed(line);
        if (line.starts_with('[') && line.ends_with(']')) {
            // Section names are compared exactly and case-sensitively, and the inside is not
            // trimmed: "[ ACCOUNTS ]" names " ACCOUNTS ".
            current = line.substr(1, line.size() - 2);
        } else if (const size_t equals = line.find('=');
                   current == section && equals != line.npos && !line.starts_with(';')) {
            // Lines starting with ";" and lines before any header are skipped; the split is at the
            // first "=", so a value may contain "=", and a repeated key keeps its last value.
            values[trimmed(line.substr(0, equals))] = trimmed(line.substr(equals + 1));
        }
    }
    return values;
}

} // namespace

Accounts readAccounts(const std::filesystem::path& file) {
    const auto text = readFile(file);
    if (!text) {
        throw std::runtime_error("cannot read the accounts file " + file.string());
    }
    const auto values = readSection(*text, "ACCOUNTS");
    auto value = [&](const std::string& key) {
        const auto found = values.find(key);
        if (found == values.end()) {
            throw std::runtime_error("the accounts file has no " + key);
        }
        return found->second;
    };
    return {value("FTPUSER"), value("FTPPASS"), value("CAMADMINUSER"), value("CAMADMINPASS")};
}

} // namespace demo
