/*
 * Tests the JSON reader and writer against nlohmann::ordered_json. ReadJson must accept exactly
 * the texts the library's accept takes. Its flat items list must describe each value, and the
 * JsonWriter output must equal the library's two-space dump byte for byte.
 */
#include "base/JsonText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace zemlix {
namespace {

using Json = nlohmann::ordered_json;

// Texts at the edges of JSON: the reader takes a text exactly when the JSON
// library does, since a refusal's message comes from the library.
TEST(ReadJson, TakesExactlyWhatTheJsonLibraryTakes) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        bool json;
    };
    // 100000 nested arrays; the balanced text must be accepted, and one extra closing bracket must
    // be refused.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Cases built with the s suffix keep their NUL byte inside the text. The expected results
    // accept bytes that follow a NUL after a complete value, but refuse a NUL inside one.
    const Case cases[] = {
        {"", false},
        {" \t\r\n", false},
        {" {\"a\" : [1, 2 , {}], \"b\":\"\"} \n", true},
        {"\xEF\xBB\xBF{}", true},
        {"\xEF\xBB{}", false},
        {"\xEF", false},
        {"{} x", false},
        {"{}\0garbage"s, true},
        {"12\0"s, true},
        {"{\0}"s, false},
        {"[1,]", false},
        {"[,1]", false},
        {"[1 2]", false},
        {"{\"a\"}", false},
        {"{\"a\":}", false},
        {"{1:2}", false},
        {"{\"a\":1,}", false},
        {"true", true},
        {"tru", false},
        {"falsey", false},
        {"nul", false},
        {"-0", true},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"-", false},
        {"+1", false},
        {"1e", false},
        {"1E+5", true},
        {"1.5e-3", true},
        {"18446744073709551616", true},
        {"-9223372036854775809", true},
        {"1e400", false},
        {"-1e400", false},
        {"1" + std::string(400, '0'), false},
        {"1e-400", true},
        {"0e999999999999999999999", true},
        {"\"a\\u00e9\\/\\b\\f\\n\\r\\t\\\"\\\\\"", true},
        {"\"\\ud83d\\ude00\"", true},
        {"\"\\ud83d\"", false},
        {"\"\\ude00\"", false},
        {"\"\\ud83d\\u0041\"", false},
        {"\"\\x\"", false},
        {"\"\\u12\"", false},
        {"\"\\u0000\"", true},
        {"\"tab\there\"", false},
        {"\"\x7f\"", true},
        {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", true},
        {"\"\xC0\xAF\"", false},
        {"\"\xE0\x80\xAF\"", false},
        {"\"\xED\xA0\x80\"", false},
        {"\"\xF4\x90\x80\x80\"", false},
        {"\"\xE2\x82\"", false},
        {"\"\x80\"", false},
        {"\"abc", false},
        {"\"abcdefghijklmnopqrstuvwxyz\\\"0123456789\"", true},
        {deep, true},
        {deep + "]", false},
    };
    // Each expected result is checked against both ReadJson and Json::accept, so a case that
    // disagrees with the library also shows as a failure of its own.
    for (const Case& c : cases) {
        JsonDocument document;
        // Long texts such as the deep nesting are cut to 60 characters plus "..." in failure
        // messages.
        const std::string shown = c.text.size() > 60 ? c.text.substr(0, 60) + "..." : c.text;
        EXPECT_EQ(ReadJson(c.text, document), c.json) << shown;
        EXPECT_EQ(Json::accept(c.text), c.json) << "the library: " << shown;
    }
}

// Items are listed in document order with each container before its contents, and keys count as
// items too.
TEST(ReadJson, ListsEachValueAfterItsContainer) {
    const std::string text = R"({"a": [1, -2, 3.5], "b\u00e9": "x\ny", "c": {}, "d": 18446744073709551615})";
    JsonDocument document;
    ASSERT_TRUE(ReadJson(text, document));
    const auto& items = document.items;
    // Worked count: object 0; key "a" 1; array 2 with elements 3 to 5; key 6 and string 7; key "c"
    // 8 and empty object 9; key "d" 10 and its number 11. That makes 12 items.
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0].type, JsonType::Object);
    EXPECT_EQ(items[0].size, 4u);
    // end is the index just past a container's last descendant, so the root ends at 12, the array
    // at 6 and the empty object at 10.
    EXPECT_EQ(items[0].end, 12u);
    // A container's text is its slice of the source, while key and string texts hold the unescaped
    // bytes.
    EXPECT_EQ(items[0].text, text);
    EXPECT_EQ(items[1].text, "a");
    EXPECT_EQ(items[2].type, JsonType::Array);
    EXPECT_EQ(items[2].size, 3u);
    EXPECT_EQ(items[2].end, 6u);
    EXPECT_EQ(items[2].text, "[1, -2, 3.5]");
    // A non-negative integer is Unsigned, a negative one Signed, and a number with a fraction
    // Float.
    EXPECT_EQ(items[3].type, JsonType::Unsigned);
    EXPECT_EQ(items[4].type, JsonType::Signed);
    EXPECT_EQ(items[4].text, "-2");
    EXPECT_EQ(items[5].type, JsonType::Float);
    EXPECT_EQ(items[6].text, "b\xC3\xA9");
    EXPECT_EQ(items[7].type, JsonType::String);
    EXPECT_EQ(items[7].text, "x\ny");
    EXPECT_EQ(items[9].type, JsonType::Object);
    EXPECT_EQ(items[9].size, 0u);
    EXPECT_EQ(items[9].end, 10u);
    uint64_t value = 0;
    ASSERT_TRUE(JsonUnsigned(items[3], value));
    EXPECT_EQ(value, 1u);
    ASSERT_TRUE(JsonUnsigned(items[11], value));
    EXPECT_EQ(value, UINT64_MAX);
    // JsonUnsigned refuses a Signed item, while the largest 64-bit value read from "d" comes back
    // whole.
    EXPECT_FALSE(JsonUnsigned(items[4], value));
}

TEST(JsonWriter, WritesAsTheLibraryDumpsWithTwoBlanks) {
    std::string controls;
    // Every byte below 0x20, plus quote, backslash, slash and DEL, is put in one string to test
    // how each is escaped.
    for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
    controls += "\"\\/\x7f";
    const std::string czech = "\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88";  // žluťoučký kůň
    std::string text;
    JsonWriter out(text);
    out.BeginObject();
    out.Key("controls");
    out.String(controls);
    out.Key("a \"key\"\n");
    out.String(czech + std::string(20, 'x'));
    out.Key("empty");
    out.BeginObject();
    out.End();
    out.Key("none");
    out.BeginArray();
    out.End();
    out.Key("list");
    out.BeginArray();
    out.Unsigned(0);
    out.Unsigned(UINT64_MAX);
    out.Bool(true);
    out.BeginArray();
    out.Bool(false);
    out.End();
    out.BeginObject();
    // An empty key with an empty string value, nested inside the array, covers the smallest object
    // member.
    out.Key("");
    out.String("");
    out.End();
    out.End();
    out.End();
    const Json json = Json::parse(text);
    // The writer's text must match the library's dump with an indent of 2 exactly, not just parse
    // to the same value.
    EXPECT_EQ(text, json.dump(2));
    EXPECT_EQ(json["controls"], controls);
    EXPECT_EQ(json["a \"key\"\n"], czech + std::string(20, 'x'));
    EXPECT_EQ(json["list"][1], UINT64_MAX);
}

}  // namespace
}  // namespace zemlix
