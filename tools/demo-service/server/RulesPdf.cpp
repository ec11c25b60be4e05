/*
 * Writes the terms-of-use PDF by hand. pageContent turns each line of the terms into a
 * text-showing command that carries the line's UTF-16BE bytes in hex. assemble numbers the seven
 * objects that buildRulesPdf passes, records the byte offset of each one, and appends the
 * cross-reference table and trailer that point at those offsets. The objects refer to each other
 * by these numbers, so their order in buildRulesPdf cannot change.
 */
#include "RulesPdf.h"

#include "common/TextCodec.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace demo {
namespace {

constexpr std::array<std::string_view, 14> terms = {
    "Kanshiro 利用規約",
    "",
    "第１条（適用）",
    "本規約は、本サービスの利用に関する一切の関係に適用されます。",
    "第２条（利用者の責任）",
    "利用者は、会社ＩＤ、ユーザＩＤおよびパスワードを適切に管理するものとします。",
    "第３条（禁止事項）",
    "利用者は、法令に違反する目的で本サービスを利用してはなりません。",
    "第４条（映像の取扱い）",
    "利用者は、撮影される方のプライバシーに十分配慮するものとします。",
    "第５条（サービスの変更）",
    "当社は、事前の通知なく本サービスの内容を変更することがあります。",
    "",
    "以上",
};

std::string hex(std::string_view bytes) {
    std::string out;
    // Iterating as unsigned char keeps bytes above 0x7F from being promoted to negative ints,
    // which would print as eight digits; 0xE3 gives "E3".
    for (const unsigned char c : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", c);
        out += digits;
    }
    return out;
}

// The page's drawing commands: one line of text after another, each as UTF-16 for the font's
// Unicode encoding.
std::string pageContent() {
    // Opens a text block at 11 points with 18 units of leading, starting 56,780 from the page's
    // lower left; each T* moves down by that leading, so the empty lines still advance.
    std::string content = "BT\n/F1 11 Tf\n18 TL\n56 780 Td\n";
    for (const auto line : terms) {
        content += "<" + hex(fromUtf8(line, "UTF-16BE")) + "> Tj T*\n";
    }
    return content + "ET\n";
}

// Numbers the objects from 1 and writes the cross-reference table with each one's offset.
std::string assemble(const std::vector<std::string>& objects) {
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Entry 0 heads the free list, so the table and /Size count objects.size() + 1; each format
    // below yields exactly 20 bytes, which the 24-byte buffer holds with its terminator.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

std::string buildRulesPdf() {
    const std::string content = pageContent();
    // Object numbers follow vector positions: catalog 1, pages 2, page 3, font 4, descendant font
    // 5, descriptor 6, contents 7, matching each "N 0 R" reference.
    return assemble({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
        "/Resources << /Font << /F1 4 0 R >> >> /Contents 7 0 R >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /HeiseiKakuGo-W5 /Encoding /UniJIS-UCS2-H "
        "/DescendantFonts [5 0 R] >>",
        // Latin characters are proportional in this character collection: give them half width.
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /HeiseiKakuGo-W5 "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> "
        "/FontDescriptor 6 0 R /DW 1000 /W [1 95 500] >>",
        "<< /Type /FontDescriptor /FontName /HeiseiKakuGo-W5 /Flags 4 "
        "/FontBBox [-92 -250 1010 922] /ItalicAngle 0 /Ascent 752 /Descent -221 "
        "/CapHeight 737 /StemV 114 >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    });
}

} // namespace demo
