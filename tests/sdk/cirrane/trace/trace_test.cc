/*
 * Checks how trace text is stripped of secrets and where it ends up. Tables of input and expected
 * text go through Sanitize, and random texts then probe the same rules. LoggerImpl is tested
 * through an in-memory writer: it formats a line, hides its secrets and writes it, with control
 * characters spelled out when the output is for a terminal. The last tests follow the trace
 * logger, which is shared state, and the choice between no output, standard error and a file, for
 * which descriptor 2 is redirected for a while.
 */
#include "sdk/cirrane/trace/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <span>
#include <string>

#include "sdk/i18n/i18n.h"
#include "support/fake_ui.h"
#include "support/run.h"

namespace sdk::cirrane::trace {
namespace {

// Expected strings are compared byte for byte, so this must match the marker that Sanitize writes.
constexpr const char* kHidden = "[PRIVATE DATA HIDDEN]";

// Builds an expected text around one marker: Hidden("password=", "&x=1") gives password=[PRIVATE
// DATA HIDDEN]&x=1. An empty first argument adds a further marker to a text already begun.
std::string Hidden(std::string before, std::string after = "") { return before + kHidden + after; }

// The whole output is compared, so a case fails when too much is hidden as well as when too little
// is. The rules differ in where a hidden stretch stops: a header value takes the carriage return
// with it and stops at the line feed, an unquoted parameter stops before an ampersand, a line
// break or a quote that can close a string, and a JSON member's value stops at its closing quote.
TEST(Sanitize, HidesEveryKindOfSecret) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  // A secret member is written back without the blanks around its colon, while a harmless
  // "token_type" : keeps them. Where a parameter's value runs into a member's key, both rules
  // apply: in bad token=abc {"password":"x"} the first marker reaches up to the key's closing
  // quote, then come ":" and a second marker.
  const Case cases[] = {
      {"authorization and x-auth headers, carriage return included",
       "GET /v1 HTTP/1.1\r\nAuthorization: Bearer abc\r\nX-Auth-Refresh-Token: r1\r\n"
       "Accept: */*\r\n",
       "GET /v1 HTTP/1.1\r\n" + Hidden("Authorization: ", "\n") +
           Hidden("X-Auth-Refresh-Token: ", "\n") + "Accept: */*\r\n"},
      {"bare x-auth header", "X-Auth: k\nA: b", Hidden("X-Auth: ", "\nA: b")},
      {"header without a blank after the colon stays", "Authorization:x\n", "Authorization:x\n"},
      {"form body hides only the password field", "grant_type=password&password=p&username=u",
       Hidden("grant_type=password&password=", "&username=u")},
      {"refresh token through its word", "grant_type=refresh_token&refresh_token=R1&x=1",
       Hidden("grant_type=refresh_token&refresh_token=", "&x=1")},
      {"apikey and passcode in any letter case", "ApiKey=K&PASSCODE=P&n=1",
       Hidden("ApiKey=", "&") + Hidden("PASSCODE=", "&n=1")},
      {"a parameter without an ampersand hides the rest of its line",
       "GET /x?token=abc HTTP/1.1\r\nHost: h\r\n\r\nbody",
       Hidden("GET /x?token=", "\r\nHost: h\r\n\r\nbody")},
      {"a parameter in a json string ends at the string's closing quote",
       R"({"href":"https://h/?a=1&token=t\"u\\","next":"n"})",
       R"({"href":"https://h/?a=1&token=)" + Hidden("", R"(","next":"n"})")},
      {"json token response keeps the token type",
       R"({"access_token":"a","refresh_token":"b","token_type":"Bearer","expires_in":3600})",
       R"({"access_token":")" + Hidden("", R"(","refresh_token":")") +
           Hidden("", R"(","token_type":"Bearer","expires_in":3600})")},
      {"json member with blanks and mixed case", R"({"IAMToken": "Bearer x", "Password":"p"})",
       R"({"IAMToken":")" + Hidden("", R"(", "Password":")") + Hidden("", R"("})")},
      {"json apikey", R"({"apikey":"k1"})", R"({"apikey":")" + Hidden("", R"("})")},
      {"json members as a pretty printer writes them",
       "{\n  \"access_token\" : \"a\",\n  \"refresh_token\"\n    :\t\"b\",\n  \"token_type\" : "
       "\"Bearer\"\n}",
       "{\n  \"access_token\":\"" + Hidden("", "\",\n  \"refresh_token\":\"") +
           Hidden("", "\",\n  \"token_type\" : \"Bearer\"\n}")},
      {"a json value is hidden whole, commas and escapes included",
       R"({"refresh_token":"ab,cd","password":"p\"s,s\\\"w\u0022\n","user":"u"})",
       R"({"refresh_token":")" + Hidden("", R"(","password":")") + Hidden("", R"(","user":"u"})")},
      {"a json value is hidden whole, whatever parameters it seems to hold",
       R"({"keys":[],"password":"hunter2&passcode=x","refresh_token":"a&token=b&c"})",
       R"({"keys":[],"password":")" + Hidden("", R"(","refresh_token":")") + Hidden("", R"("})")},
      {"and so when pretty printed",
       "{\n  \"password\" : \"hunter2&passcode=x\",\n  \"refresh_token\" : \"a&token=b\"\n}",
       "{\n  \"password\":\"" + Hidden("", "\",\n  \"refresh_token\":\"") + Hidden("", "\"\n}")},
      {"a json value never closed is hidden to the end, a last backslash too",
       R"({"id":"k1","password":"CutPass)", R"({"id":"k1","password":")" + Hidden("")},
      {"a json value cut after a backslash", R"({"token":"ab\)", R"({"token":")" + Hidden("")},
      {"a json value ends at its closing quote, an escaped backslash before it",
       R"({"apikey":"k\\"} {"name":"n"})", R"({"apikey":")" + Hidden("", R"("} {"name":"n"})")},
      {"a header with blanks or tabs before its colon, its name as sent",
       "Set-Cookie  :  SEC1\r\nAuthorization  : SEC2\r\nX-Auth-Refresh-Token : SEC3\r\n"
       "Set-Cookie\t: SEC4\r\nX-Auth \t: SEC5\nCookie : SEC6",
       Hidden("Set-Cookie  : ", "\n") + Hidden("Authorization  : ", "\n") +
           Hidden("X-Auth-Refresh-Token : ", "\n") + Hidden("Set-Cookie\t: ", "\n") +
           Hidden("X-Auth \t: ", "\n") + Hidden("Cookie : ")},
      {"a hidden header's name in any letter case",
       "set-cookie  : sid=LC1\r\nSET-COOKIE : LC2\r\ncookie : LC3\r\nx-auth-token : LC4\r\n"
       "authorization\t: LC5\r\nauthorization: LC6\ncookie: LC7\nx-AUTH: LC8",
       Hidden("set-cookie  : ", "\n") + Hidden("SET-COOKIE : ", "\n") + Hidden("cookie : ", "\n") +
           Hidden("x-auth-token : ", "\n") + Hidden("authorization\t: ", "\n") +
           Hidden("authorization: ", "\n") + Hidden("cookie: ", "\n") + Hidden("x-AUTH: ")},
      {"a lower-case header line in an answer's body that echoes a request's head",
       "HTTP/2 200\r\ncontent-type: text/plain\r\n\r\nhost: h\nauthorization: Bearer X\n"
       "accept: */*\n",
       "HTTP/2 200\r\ncontent-type: text/plain\r\n\r\nhost: h\n" +
           Hidden("authorization: ", "\naccept: */*\n")},
      {"a form feed before a hidden header's colon",
       "Set-Cookie\f: FF1\nCookie \f: FF2\nX-Auth-Token\f\t: FF3\n",
       Hidden("Set-Cookie\f: ", "\n") + Hidden("Cookie \f: ", "\n") +
           Hidden("X-Auth-Token\f\t: ", "\n")},
      {"a vertical tab before a hidden header's colon",
       "Set-Cookie\v: VT1\nAuthorization\v\t : VT2\n",
       Hidden("Set-Cookie\v: ", "\n") + Hidden("Authorization\v\t : ", "\n")},
      {"and what is no such header stays",
       "Cookies : a\nSet-Cookie x: b\nAuthorization :c\nX-Auth-f:\tf\nSet-Cookie \t",
       "Cookies : a\nSet-Cookie x: b\nAuthorization :c\nX-Auth-f:\tf\nSet-Cookie \t"},
      {"cookies both ways", "Cookie: a=1; b=2\r\nSet-Cookie: s=3; HttpOnly\r\nX-Cookie: x\r\n",
       Hidden("Cookie: ", "\n") + Hidden("Set-Cookie: ", "\n") + "X-Cookie: x\r\n"},
      {"a key read across lines leaves every header line in it to the header rule",
       "X-Note: \"a\r\nSet-Cookie: sess=SECRETCOOKIE\r\nX-Auth-Refresh-Token: SECRETREFRESH\r\n"
       "X-Other: token\": \"v\"\r\n",
       "X-Note: \"a\r\n" + Hidden("Set-Cookie: ", "\n") + Hidden("X-Auth-Refresh-Token: ", "\n") +
           "X-Other: token\":\"" + Hidden("", "\"\r\n")},
      {"a member value left open in a head ends at its line, and the header lines after it are "
       "read",
       "X-Debug: {\"access_token\": \"cut\r\nSet-Cookie: sid=\"SEC1\"; Path=/\r\n"
       "X-Debug: {\"token\":\"\r\nX-Auth-Refresh-Token: ab\"SEC2\r\n",
       "X-Debug: {\"access_token\":\"" + Hidden("", "\r\n") + Hidden("Set-Cookie: ", "\n") +
           "X-Debug: {\"token\":\"" + Hidden("", "\r\n") + Hidden("X-Auth-Refresh-Token: ", "\n")},
      {"a key starts at a quote after a letter; its value ends at its quote or its line's end",
       "id=7 a\"token\": \"S1\" and the rest shows, b\"apikey\":\"S2 cut\nthe next \"line\" stays",
       "id=7 a\"token\":\"" + Hidden("", "\" and the rest shows, b\"apikey\":\"") +
           Hidden("", "\nthe next \"line\" stays")},
      {"a key starts at any quote, wherever it stands",
       "[\"token\":\"S\"] {\"a\":\"token\":\"S\"} {\xc2\xa0\"token\":\"S\"} "
       "{\"a\":true\"password\":\"S\"} ((\"apikey\":\"S\"))",
       "[\"token\":\"" + Hidden("", "\"] {\"a\":\"token\":\"") +
           Hidden("", "\"} {\xc2\xa0\"token\":\"") + Hidden("", "\"} {\"a\":true\"password\":\"") +
           Hidden("", "\"} ((\"apikey\":\"") + Hidden("", "\"))")},
      {"an escaped quote inside a value starts a key too",
       R"({"name":"a\"token\":","password":"SECRETVAL1"})",
       R"({"name":"a\"token\":)" + Hidden("\"", R"("password":")") + Hidden("", R"("})")},
      {"a key is read with its escapes", R"({"a\"b\\token":"S1","c":1})",
       R"({"a\"b\\token":")" + Hidden("", R"(","c":1})")},
      {"the key shown is hidden too", R"({"x token=S3cret":"v"})",
       R"({"x token=)" + Hidden("", R"(":")") + Hidden("", R"("})")},
      {"a passcode member, and the underscore rule",
       R"({"passcode":"P1","Passcode_hint":"h","token_type":"t"})",
       R"({"passcode":")" + Hidden("", R"(","Passcode_hint":"h","token_type":"t"})")},
      {"quoted parameter values are hidden through their closing quotes",
       "error: password=\"QV1\" token=\"QV2 x\"\nnext",
       Hidden("error: password=", " token=") + Hidden("", "\nnext")},
      {"a quoted value ends at the first quote after it that can close a json string",
       "password=\"S1\"S2\"}a token=\"S3\"S4\"]b token=\"S5\"S6\":c token=\"S7\"S8\"\td "
       "token=\"S9\"",
       Hidden("password=", "}a token=") + Hidden("", "]b token=") + Hidden("", ":c token=") +
           Hidden("", "\td token=") + Hidden("")},
      {"a quote that neither can close a string nor has an ampersand after it ends no quoted "
       "value",
       "password=\"a\"QN1\npassword=\"\"QN2\r\nx",
       Hidden("password=", "\n") + Hidden("password=", "\r\nx")},
      {"an escaped quote ends no quoted value, a quote after an escaped backslash may",
       "password=\"S1\\\" S2\" a password=\"PQ4\\\\\"PQ5\nb token=\"S3\\\\\" c",
       Hidden("password=", " a password=") + Hidden("", "\nb token=") + Hidden("", " c")},
      {"an ampersand after a quote ends a quoted value, one within it does not",
       "password=\"a&b\"&user=bob", Hidden("password=", "&user=bob")},
      {"a quoted value within a plain one is read on past the plain one's ampersand",
       "password=ab token=\"S1 S2&rest\nnext", Hidden("password=", "\nnext")},
      {"a quoted value that opens at the last one's closing quote is read anew",
       "token=\"S1 token=\" S2 S3\nnext", Hidden("token=", "\nnext")},
      {"a quoted value never closed ends at its line's end", "token=\"QV1\r\nHost: h",
       Hidden("token=", "\r\nHost: h")},
      {"a quote inside a value that cannot close a string is part of it", "password=ab\"cd&x=1",
       Hidden("password=", "&x=1")},
      {"a quote that can close the string a parameter stands in ends it",
       R"("href":"https://h/x?token=abc","name":"web")",
       R"("href":"https://h/x?token=)" + Hidden("", R"(","name":"web")")},
      {"a parameter's value may run into a member's key, whose value the member rule hides",
       R"(bad token=abc {"password":"x"} and token=d,"apikey":"y")",
       Hidden("bad token=", R"(":")") + Hidden("", R"("} and token=)") + Hidden("", R"(":")") +
           Hidden("", "\"")},
      {"and so when a backslash and a blank stand before the key", R"(password=x\ "token":"SEC3")",
       Hidden("password=", R"(":")") + Hidden("", "\"")},
      {"a quoted value is read through its closing quote whatever follows the opening one",
       "password=\" S\" x&password=ab{\"S\nend",
       Hidden("password=", " x&password=") + Hidden("", "\nend")},
      {"stretches that overlap or touch show one marker, the first one's form",
       "Authorization: Bearer {\"token\":\"a\"}\n{\"password\":\"token=x&y\"} token=a token=&b "
       "{\"token\":\"x password=\",\"a\":\"b\"}",
       Hidden("Authorization: ", "\n{\"password\":\"") + Hidden("", "\"} token=") +
           Hidden("", "&b {\"token\":\"") + Hidden("", ":\"b\"}")},
      {"nothing secret", "GET /v1/regions HTTP/1.1\nAccept: application/json\n",
       "GET /v1/regions HTTP/1.1\nAccept: application/json\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sanitize(c.text), c.want);
  }
}

// Whatever stands before and after a secret member, its value is hidden: texts made of random
// pieces that each rule reads, around a member whose key, colon and value vary too. Text that
// names no secret comes out as it went in.
TEST(Sanitize, HidesASecretMemberWhateverStandsAroundIt) {
  // These can open or close strings, escape what follows, end a line or start a secret of their
  // own. None holds the digit 3, and a piece added here must not either, as the leak check below
  // depends on it.
  const std::string_view pieces[] = {
      "\"",   "\\",       "\\\"",     "{",         "}",       "[",     "]",         ",",
      ":",    " ",        "\t",       "\r\n",      "\n",      "=",     "&",         "_",
      "a",    "\xc2\xa0", "\xff",     "\":\"",     "token",   "_type", "password=", "token=\"",
      "key=", "X-Auth: ", "Cookie: ", "apikey\":", "Passcode"};
  // Keys read raw, and keys that only a reading with their escapes finds: the secret word before
  // an escaped quote, and a last escaped backslash that leaves the closing quote unescaped.
  const std::string_view keys[] = {
      "password",   "access_token", "ApiKey",     "PASSCODE",        "x token=y",
      "a\\\"token", "Token\\u0022", "token\\\"x", "apikey\\\"x\\\\", "Password\\\"\\\\\\\\"};
  const std::string_view colons[] = {":", " : ", ":\n\t", "\r\n:"};
  // Whole escapes only, and no raw quote or line break: a JSON string's content.
  const std::string_view values[] = {"S3", "cr3t",   "\\\"", "\\\\", ",",
                                     "&",  "token=", " ",    "{",    "\\n"};
  // The fixed seed makes a run repeat the same texts, so a failing round can be reproduced with
  // the same build.
  std::mt19937 random(20261216);
  // The table must not be empty, as the remainder by its size would divide by zero.
  const auto pick = [&](std::span<const std::string_view> from) {
    return from[random() % from.size()];
  };
  // Joins zero to most pieces, both included: with most = 5 the remainder by 6 gives 0 to 5. Zero
  // puts the member at the very start or end of the text.
  const auto some = [&](std::span<const std::string_view> from, unsigned most) {
    std::string text;
    for (unsigned n = random() % (most + 1); n > 0; --n) text += pick(from);
    return text;
  };
  // Shared by both loops, so five failures in all end the test and a broken rule does not fill the
  // log with thousands of texts.
  int failures = 0;
  for (int round = 0; round < 20000 && failures < 5; ++round) {
    std::string before = some(pieces, 5);
    const std::string_view key = pick(keys);
    // A key is read with its escapes only from a quote that no backslash escapes.
    const std::size_t backslashes = before.size() - before.find_last_not_of('\\') - 1;
    if (key.find('\\') != std::string_view::npos && backslashes % 2 == 1) before += '\\';
    // The digit 3 marks the secret: no other piece holds one.
    const std::string text = before + "\"" + std::string(key) + "\"" + std::string(pick(colons)) +
                             "\"3" + some(values, 4) + "\"" + some(pieces, 5);
    const std::string shown = Sanitize(text);
    // The value begins with 3 and nothing outside it holds one, so a 3 anywhere in the output is a
    // leaked value, whatever form the rest of the output took.
    if (shown.find('3') != std::string::npos) {
      ++failures;
      ADD_FAILURE() << testing::PrintToString(text) << " shows " << testing::PrintToString(shown);
    }
  }
  // Pieces can still spell a secret's name when they meet: tok and en make token, and X-Au and th:
  // make an X-Auth header. The other names need letters that no piece has.
  const std::string_view harmless[] = {"\"", "\\", "{", "}",    ",",   ":",  " ",    "\r\n", "=",
                                       "&",  "_",  "a", "\xff", "tok", "en", "X-Au", "th: "};
  for (int round = 0; round < 5000 && failures < 5; ++round) {
    const std::string text = some(harmless, 12);
    // Texts that came to name a secret are dropped, as hiding something in them would be right and
    // the equality below would fail.
    if (text.find("token") != std::string::npos || text.find("X-Auth") != std::string::npos) {
      continue;
    }
    if (Sanitize(text) != text) {
      ++failures;
      ADD_FAILURE() << testing::PrintToString(text) << " names no secret, and shows as "
                    << testing::PrintToString(Sanitize(text));
    }
  }
}

// Stray bytes must neither stop a name from being recognised nor end a hidden stretch early.
// Outside such a stretch they come through as they were: \xff\xffpassword=secret keeps its two
// leading bytes.
TEST(Sanitize, InvalidUtf8NeverLetsASecretThrough) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  // One literal is split after \xfe because a hexadecimal escape takes in the hex digits that
  // follow it, so \xfeb would be read as a single escape.
  const Case cases[] = {
      {"in a header value", "Authorization: Bearer \xff\xfe abc\nA: b",
       Hidden("Authorization: ", "\nA: b")},
      {"in a header name", "X-Auth-\xff: k\n", Hidden("X-Auth-\xff: ", "\n")},
      {"in a parameter value", "password=\xc3(secret&x=1", Hidden("password=", "&x=1")},
      {"before a parameter", "\xff\xffpassword=secret", Hidden("\xff\xffpassword=")},
      {"in a json value",
       "{\"access_token\":\"a\xff\xfe"
       "b\"}",
       "{\"access_token\":\"" + Hidden("", "\"}")},
      {"in a json key", "{\"\xfftoken\":\"v\"}", "{\"\xfftoken\":\"" + Hidden("", "\"}")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sanitize(c.text), c.want);
  }
}

TEST(LoggerImpl, WritesEachLineOnceWithALineFeed) {
  const platform::Error failure = platform::MakeError("boom");
  struct Case {
    const char* name;
    std::function<void(Printer&)> act;
    std::string want;
  };
  // Print sets a blank only between neighbours of which neither is a text: n=, 1, 2, the error and
  // ! give n=1 2 boom!, with blanks after 1 and 2 alone. Println sets one between all its values,
  // hence two blanks after error:, one of them from the text itself. In the last row the name and
  // its secret come from different values, so the secret can be found only once the line has been
  // formatted.
  const Case cases[] = {
      {"print puts no blank next to a text", [](Printer& p) { p.Print("a", "b", 1); }, "ab1\n"},
      {"print puts a blank between two non-texts",
       [&](Printer& p) { p.Print("n=", 1, 2, failure, "!"); }, "n=1 2 boom!\n"},
      {"print of nothing", [](Printer& p) { p.Print(); }, "\n"},
      {"println separates every value",
       [](Printer& p) { p.Println("Failing with error: ", "msg"); }, "Failing with error:  msg\n"},
      {"printf formats", [](Printer& p) { p.Printf("%s=%d", "a", 7); }, "a=7\n"},
      {"no second line feed", [](Printer& p) { p.Printf("done\n"); }, "done\n"},
      {"printf keeps a lone percent sign", [](Printer& p) { p.Printf("100%"); }, "100%\n"},
      {"every line is hidden, across the format and its values",
       [](Printer& p) { p.Printf("returning as usual %s%s", "password=", "S3&x"); },
       Hidden("returning as usual password=", "&x\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::BufferWriter out;
    LoggerImpl logger(out);
    c.act(logger);
    EXPECT_EQ(out.str(), c.want);
    // Text and line feed must reach the writer in one call, as a line written in parts could be
    // interleaved with other output.
    EXPECT_EQ(out.writes(), 1u);
    EXPECT_TRUE(logger.Close());
  }
}

// A terminal is shown each value with what could drive it written out; only a label that is
// coloured whole, while colours are on, keeps its colour. The format is the program's own.
TEST(LoggerImpl, ShowsATerminalTheValuesAsData) {
  // Starts with a colour sequence and ends with the reset, the shape that makes a value count as a
  // label. Lambdas below hold it by reference, so it must outlive the table.
  const std::string bold = "\x1b[1mREQUEST:\x1b[0m";
  struct Case {
    const char* name;
    const char* colors;
    std::function<void(Printer&)> act;
    std::string want;
  };
  const Case cases[] = {
      {"lines, tabs and carriage returns stay", "false",
       [](Printer& p) { p.Printf("%s", "GET / HTTP/1.1\r\nA:\tb\r\n\r\n"); },
       "GET / HTTP/1.1\r\nA:\tb\r\n\r\n"},
      {"controls, C1, bidirectional marks and invalid bytes are written out", "false",
       [](Printer& p) { p.Printf("[%s]", "\x1b[2J\x07\xc2\x9b\xe2\x80\xae\x9b\xff"); },
       "[\\x1b[2J\\a\\u009b\\u202e\\x9b\\xff]\n"},
      {"a coloured label keeps its colour", "true",
       [&](Printer& p) { p.Printf("\n%s [%s]", bold, "t"); }, "\n" + bold + " [t]\n"},
      {"but not its controls", "true", [](Printer& p) { p.Print("\x1b[1ma\x07\x1b[0m"); },
       "\x1b[1ma\\a\x1b[0m\n"},
      {"with colours off no value is a label", "false", [&](Printer& p) { p.Print(bold); },
       "\\x1b[1mREQUEST:\\x1b[0m\n"},
      {"nor is a value that only starts like one", "true",
       [](Printer& p) { p.Println("\x1b[1mx\x1b[0m\x1b[2J", 7); }, "\\x1b[1mx\\x1b[0m\\x1b[2J 7\n"},
      {"an error's text too, keeping the blanks of Print", "false",
       [](Printer& p) { p.Print(1, platform::MakeError("a\ab")); }, "1 a\\ab\n"},
      {"a dump keeps its own coloured label and shows its data as data", "true",
       [&](Printer& p) {
         // Two line feeds are expected at the end: the first closes the Cookie header, the second
         // is the dump's own, added although the data already ended in one. Printf adds none in
         // that case, as the first row shows.
         p.PrintDump(bold + " ", {"\x1b[2Jx\r\n", "Cookie: c\r\n"});
       },
       bold + " \\x1b[2Jx\r\n" + Hidden("Cookie: ", "\n\n")},
      {"a large dump is written out whole, no character cut where its pieces meet", "false",
       [](Printer& p) {
         // The 65535 letters put the two bytes of \xc3\xa9 on either side of the 65536-byte mark,
         // so a cut there without care for characters would show broken bytes. The further 70000
         // letters carry the text past twice that length before the final escape.
         p.PrintDump("", {std::string(65535, 'a') + "\xc3\xa9\xe2\x80\xae" +
                          std::string(70000, 'b') + "\x1b"});
       },
       std::string(65535, 'a') + "\xc3\xa9\\u202e" + std::string(70000, 'b') + "\\x1b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ColorEnv colors(c.colors);
    support::BufferWriter out;
    LoggerImpl logger(out, nullptr, Shown::kForTerminal);
    c.act(logger);
    EXPECT_EQ(out.str(), c.want);

    support::BufferWriter file;
    LoggerImpl as_sent(file);
    c.act(as_sent);
    // No case passes a backslash of its own, so one found here could only come from spelling out a
    // control character.
    EXPECT_EQ(file.str().find('\\'), std::string::npos) << "a file gets the bytes as they came";
  }
}

// The loggers set here write to out, which dies with this test, so none of them may be left in
// place. Setting nullptr at the end sees to that and leaves logging switched off for later tests.
TEST(TraceLogger, DiscardsUntilReplacedAndAfterANullLogger) {
  TraceLogger().Println("lost");
  support::BufferWriter out;
  SetTraceLogger(std::make_unique<LoggerImpl>(out));
  TraceLogger().Println("kept");
  SetTraceLogger(std::make_unique<NullLogger>());
  TraceLogger().Println("lost");
  SetTraceLogger(std::make_unique<LoggerImpl>(out));
  TraceLogger().Println("kept again");
  // No logger is no logging, as a NullLogger, which the trace transport tells by its type.
  SetTraceLogger(nullptr);
  TraceLogger().Println("lost");
  // dynamic_cast to a pointer gives null for an object of another type, so this checks which
  // logger is in place and not just its silence.
  EXPECT_NE(dynamic_cast<NullLogger*>(&TraceLogger()), nullptr);
  EXPECT_EQ(out.str(), "kept\nkept again\n");
}

// Sends standard error to a file while it lives.
class StderrCapture {
 public:
  // The original standard error is first kept under a second descriptor, since dup2 then points
  // descriptor 2 at the file and there would be no way back. The file stays open through
  // descriptor 2 after the stream is closed.
  StderrCapture() : saved_(dup(STDERR_FILENO)) {
    FILE* file = std::fopen(path().string().c_str(), "w");
    dup2(fileno(file), STDERR_FILENO);
    std::fclose(file);
  }
  // Restores standard error also when a test leaves early. The members outlive this body, so the
  // folder is still there when Release reads the file.
  ~StderrCapture() { Release(); }
  // Puts standard error back before reading, so that later output goes to the real one. It may be
  // called again: saved_ is then -1, the restoring is skipped and the file is merely read once
  // more, as happens when the destructor follows an explicit call.
  std::string Release() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
    }
    return support::ReadFile(path());
  }

 private:
  std::filesystem::path path() const { return dir_.path() / "stderr"; }
  support::TempDir dir_;
  // The descriptor of the real standard error, or -1 once it has been restored and closed.
  int saved_;
};

TEST(NewLogger, ChoosesTheDestinationFromTheSetting) {
  support::TempDir dir;
  // The capitals matter: the words true and false are accepted in other letter cases too, and a
  // path that was lowered for that comparison would name another file wherever the file system
  // tells case apart.
  const std::string file = (dir.path() / "Trace.LOG").string();
  struct Case {
    const char* name;
    std::string setting;
    bool want_stderr;
    bool want_file;
  };
  const Case cases[] = {
      {"empty", "", false, false},      {"false", "false", false, false},
      {"FALSE", "FALSE", false, false}, {"true", "true", true, false},
      {"True", "True", true, false},    {"a path, its case kept", file, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file left by an earlier case would mislead the exists check below. Removing one that is
    // not there is no error.
    std::filesystem::remove(file);
    StderrCapture capture;
    // The temporary logger is destroyed at the end of this statement, before the output is read.
    NewLogger(c.setting)->Println("REQUEST:");
    EXPECT_EQ(capture.Release(), c.want_stderr ? "REQUEST:\n" : "");
    EXPECT_EQ(std::filesystem::exists(file), c.want_file);
    if (c.want_file) {
      EXPECT_EQ(support::ReadFile(file), "REQUEST:\n");
    }
  }
}

TEST(NewFileLogger, CreatesOwnerOnlyAndAppends) {
  support::TempDir dir;
  const std::filesystem::path file = dir.path() / "trace.log";
  // The logger is gone after its statement, so the second call opens a file that already exists
  // and must add to its end instead of truncating it.
  NewFileLogger(file.string())->Println("first");
#ifndef _WIN32  // Windows keeps no modes; OpenLogTest holds a log's access list
  EXPECT_EQ(support::Mode(file), 0600u);
#endif
  NewFileLogger(file.string())->Println("second");
  EXPECT_EQ(support::ReadFile(file), "first\nsecond\n");

  // A file that exists keeps its permissions and content.
  const std::filesystem::path shared = dir.path() / "shared.log";
  support::WriteFile(shared, "old\n");
  // Differs from the 0600 of a new file, so a logger that changed the mode of an existing one
  // would be noticed.
  std::filesystem::permissions(shared, std::filesystem::perms(0644));
  NewFileLogger(shared.string())->Println("new");
  EXPECT_EQ(support::ReadFile(shared), "old\nnew\n");
#ifndef _WIN32
  EXPECT_EQ(support::Mode(shared), 0644u);
#endif
}

TEST(NewFileLogger, FallsBackToStandardErrorWhenTheFileCannotBeOpened) {
  sdk::i18n::InitAtStart();
  support::TempDir dir;
  // The folder missing is never created, so opening fails. The name also holds %d and {{.Error}},
  // which a printf format or a message template could replace; the expected message carries the
  // path twice, unaltered, so it must be put in as data.
  const std::string path = (dir.path() / "missing" / "%d{{.Error}}.log").string();
  // Has to stand before NewFileLogger, as the notice about the failure and the line logged later
  // are expected in one capture.
  StderrCapture capture;
  auto logger = NewFileLogger(path);
  logger->Println("REQUEST:");
  // The notice ends in a blank line and the logged line follows it, which shows that the fallback
  // logger keeps working after the failure.
  EXPECT_EQ(capture.Release(), "An error occurred when creating log file '" + path + "':\nopen " +
                                   path + ": no such file or directory\n\nREQUEST:\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace sdk::cirrane::trace
