/*
 * Checks the bounded JSON parser, its error excerpt and the bounded file readers, on texts in
 * memory and on real files. Table cases carry either no error, and the parsed value is compared
 * with a plain nlohmann parse, or a fragment the error must contain. The file tests write into a
 * folder that exists only around each test and pass the paths to the readers. In these tests a
 * limit is inclusive, and a refusal is reported through an error text rather than an exception.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/BoundedJson.h"

namespace {

using engine::JsonLimits;
using engine::ParseBoundedJson;
using testing::HasSubstr;
using testing::Not;

// Nested(2, "x") gives "[[x]]". The depth must not be negative, since the cast would turn it into
// a huge length and the string constructor would throw.
std::string Nested(int depth, std::string_view inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(inner) +
           std::string(static_cast<std::size_t>(depth), ']');
}

struct ParseCase {
    const char* name;
    std::string text;
    const char* error;  // a part of the expected error, or nullptr when the text is accepted
};

class ParseBoundedJsonTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseBoundedJsonTest, AcceptsOrRefusesNamingTheSource) {
    const ParseCase& c = GetParam();
    // Both limits are set here so that the table does not depend on the defaults. The 3002 byte
    // unterminated string stays under 4096, so it fails on its syntax and not on its size.
    const auto parsed = ParseBoundedJson(c.text, "GameData", JsonLimits{.maxBytes = 4096, .maxDepth = 64});
    if (!c.error) {
        ASSERT_TRUE(parsed) << parsed.error;
        // Comparing dumps ignores the spacing of the input and checks only the content.
        EXPECT_EQ(parsed.value->dump(), nlohmann::json::parse(c.text).dump());
        return;
    }
    ASSERT_FALSE(parsed);
    EXPECT_THAT(parsed.error, HasSubstr("\"GameData\": "));
    EXPECT_THAT(parsed.error, HasSubstr(c.error));
    // Never the whole text: a bounded excerpt only.
    EXPECT_LT(parsed.error.size(), 200u) << parsed.error;
}

// Byte offsets count from zero: in Malformed the second comma is byte 15, and in DepthPastTheLimit
// the 65th bracket is byte 64. MixedObjectsAndArrays has 40 openers of each kind, so it passes 64
// only if both are counted together. Brackets inside strings, even after an escaped quote, must
// not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseBoundedJsonTest,
    testing::Values(
        //        name                  text                                        part of the error
        ParseCase{"Object", R"({"nowLevel":3,"items":[1,2,{"a":null}]})", nullptr},
        ParseCase{"DepthAtTheLimit", Nested(64), nullptr},
        ParseCase{"BracketsInsideStrings", R"({"a":"[[[[{{{{\"[[[[", "b":"]]]}}}"})", nullptr},
        ParseCase{"DepthPastTheLimit", Nested(65), "nested deeper than 64 levels at byte 64 near \"[[[["},
        ParseCase{"MixedObjectsAndArrays", std::string(40, '[') + std::string(40, '{'), "nested deeper than 64"},
        ParseCase{"Oversize", "[" + std::string(5000, ' ') + "]", "is 5002 bytes, more than the limit of 4096"},
        ParseCase{"Malformed", R"({"nowLevel": 3,, })", "not valid JSON at byte 15 near \"{\\\"nowLevel\\\": 3,, }\""},
        ParseCase{"LongUnterminatedString", "[\"" + std::string(3000, 'x'), "not valid JSON"},
        ParseCase{"Empty", "", "not valid JSON at byte 0"},
        ParseCase{"DuplicateKey", R"({"Music":0.5,"Sound":1,"Music":9})", "the key \"Music\" appears twice"},
        ParseCase{"DuplicateKeyInsideAnArray", R"([{"a":1},{"a":2,"b":{"c":1,"c":2}}])", "\"c\" appears twice"},
        ParseCase{"NumberOutOfRange", "[1e400]", "out of range"},
        ParseCase{"BrokenUtf8", "[\"\xff\"]", "not valid JSON"}),
    [](const auto& param) { return std::string(param.param.name); });

// A file as deep as the one that used to crash every reader: refused quickly,
// with an excerpt, before anything is built.
TEST(BoundedJsonTest, RefusesAHundredKilobytesOfNestedArrays) {
    // 51200 opening and as many closing brackets make 102400 bytes. No limits are passed, so the
    // expected message also pins the default depth of 64.
    const std::string text = Nested(50 * 1024);
    const auto parsed = ParseBoundedJson(text, "level file \"7.json\"");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error, "\"level file \\\"7.json\\\"\": nested deeper than 64 levels at byte 64 near "
                            "\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[…\"");
}

TEST(BoundedJsonTest, ExcerptEscapesControlAndNonAsciiBytes) {
    // The newline becomes two hex digits, so the d after 0a is the letter from the text.
    EXPECT_EQ(engine::Excerpt("a\"b\\c\nd\xe8", 0), "a\\\"b\\\\c\\x0ad\\xe8");
    // A width of 8 around byte 100 takes bytes 96 to 103: four z, then HERE. Only the cut at the
    // end is marked.
    EXPECT_EQ(engine::Excerpt(std::string(100, 'z') + "HERE" + std::string(100, 'z'), 100, 8), "zzzzHERE…");
}

class BoundedFileTest : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("bounded-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Binary mode keeps the byte count exact.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
};

TEST_F(BoundedFileTest, ReadsAndParsesARegularFile) {
    const auto parsed = engine::ReadBoundedJsonFile(Write("a.json", R"({"x":[1]})"));
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ((*parsed.value)["x"][0], 1);
}

TEST_F(BoundedFileTest, ReadsWholeFilesWhateverTheirMeasuredSize) {
    // The last text is exactly as long as the limit of 99 and must still be accepted.
    for (const std::string& text : {std::string(), std::string("x"), std::string(99, 'a')}) {
        const auto read = engine::ReadBoundedFile(Write("f", text), 99);
        ASSERT_TRUE(read.text) << read.error;
        EXPECT_EQ(*read.text, text);
    }
    // Read into the room of a longer text, then of a refused file: nothing of either is left.
    std::string text(200, 'z');
    EXPECT_EQ(engine::ReadBoundedFileInto(Write("short", "abc"), 99, text), "");
    EXPECT_EQ(text, "abc");
    EXPECT_THAT(engine::ReadBoundedFileInto(dir / "missing", 99, text), HasSubstr("cannot be opened"));
    EXPECT_EQ(text, "");
    // A file whose measured size says nothing of its text reads on to its end.
    const auto proc = engine::ReadBoundedFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(proc.text) << proc.error;
    EXPECT_THAT(*proc.text, HasSubstr("Name:"));
    EXPECT_EQ(proc.text->back(), '\n');
}

// Devices, FIFOs and folders never reach the parser, and a FIFO without a
// writer does not block the reader.
TEST_F(BoundedFileTest, RefusesWhatIsNotASmallRegularFile) {
    const auto fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        const char* error;
    };
    // The big file is one byte over the limit, the counterpart of the 99 bytes accepted above.
    for (const Case& c : {Case{"/dev/zero", "is not a regular file"}, Case{fifo, "is not a regular file"},
                          Case{dir, "is not a regular file"}, Case{dir / "missing", "cannot be opened"},
                          Case{Write("big", std::string(100, ' ')), "is 100 bytes, more than the limit of 99"}}) {
        const auto read = engine::ReadBoundedFile(c.path, 99);
        EXPECT_FALSE(read.text) << c.path;
        EXPECT_THAT(read.error, HasSubstr(c.path.string())) << c.path;
        EXPECT_THAT(read.error, HasSubstr(c.error)) << c.path;
    }
    // The text is 200 bytes, well under maxBytes, so only the default depth can refuse it.
    const auto parsed = engine::ReadBoundedJsonFile(Write("deep", Nested(100)), JsonLimits{.maxBytes = 1000});
    EXPECT_THAT(parsed.error, HasSubstr("nested deeper than 64"));
    EXPECT_THAT(parsed.error, Not(HasSubstr(Nested(100))));
}

}  // namespace
