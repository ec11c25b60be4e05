/*
 * Reads whole files, and replaces files by writing a numbered temporary beside them and renaming
 * it over the target.
 */
#include "FileIo.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace demo {

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // This reads to the end of the stream; only a read error sets bad().
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    // A name of its own per write, so two writes of one file at once cannot mix.
    static std::atomic<unsigned> writes = 0;
    std::filesystem::path temporary = file;
    // The counter is shared by every thread of the process, so each write gets its own suffix: the
    // third write made gets ".tmp2".
    temporary += ".tmp" + std::to_string(writes++);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed flush throws before the rename, so the target keeps its old bytes.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    // The temporary sits in the target's folder, so the rename stays on one file system and
    // replaces the target in one step.
    std::filesystem::rename(temporary, file);
}

} // namespace demo
