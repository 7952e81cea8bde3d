/*
 * Checks how ConnectionText::parse turns a connection string into fields, which texts it refuses
 * with a DbError, and that neither that error nor redacted() shows the password.
 */
#include "platform/ConnectionText.h"
#include "platform/DbError.h"

#include <gtest/gtest.h>

using namespace faunora;

TEST(ConnectionText, ParsesTheProgramsOwnForm)
{
    const auto c = ConnectionText::parse(
        "Driver={MySQL ODBC 5.2a Driver};Server=10.0.0.5;Database=faunoradb2;User=faunoradb2;Password=zr62917735$;Option=3;");
    EXPECT_EQ(c.driver, "MySQL ODBC 5.2a Driver");
    EXPECT_EQ(c.server, "10.0.0.5");
    EXPECT_EQ(c.database, "faunoradb2");
    EXPECT_EQ(c.user, "faunoradb2");
    EXPECT_EQ(c.password, "zr62917735$");
    EXPECT_EQ(c.option, 3);
    // foundRows() depends on Option: true with 3 here, false in the next test, whose text gives
    // none.
    EXPECT_TRUE(c.foundRows());
    EXPECT_EQ(c.port, 0);
}

TEST(ConnectionText, PortSocketBracesAndCaseOfKeys)
{
    // Keys match in any case, uid and pwd fill user and password, and braces keep separators
    // inside a value: {a;b=c} gives a;b=c.
    const auto c = ConnectionText::parse("server=db;PORT=3307;socket=/tmp/x.sock;DATABASE=d;uid=u;pwd={a;b=c};");
    EXPECT_EQ(c.port, 3307);
    EXPECT_EQ(c.socket, "/tmp/x.sock");
    EXPECT_EQ(c.user, "u");
    EXPECT_EQ(c.password, "a;b=c");
    EXPECT_FALSE(c.foundRows());
}

TEST(ConnectionText, BadTextsGiveClearErrorsWithoutThePassword)
{
    const char* bad[] = {
        "",                                            // nothing
        "Server=x;User=u;Password=secret99;",          // no database
        "Database=d;Password=secret99;",               // no server
        "Server=x;Database=d;Port=abc;Password=secret99;",
        "Server=x;Database=d;Port=70000;Password=secret99;",
        "Server=x;Database=d;Password={secret99",      // unclosed brace
        "Server=x;Database=d;Junk;Password=secret99;", // a key without "="
        "Server=x;Database=d;Password:secret99;",      // a password typed without its "="
    };
    for (const char* text : bad) {
        try {
            ConnectionText::parse(text);
            // Without this, a text that parses would pass unnoticed, since the checks run only in
            // the catch.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().startsWith("Texto de conexão inválido")) << e.what();
            // Holds even where a colon replaces the equals sign, so no key marks which part is the
            // password.
            EXPECT_FALSE(e.text().contains("secret99")) << e.what();
        }
    }
}

TEST(ConnectionText, RedactedHidesThePassword)
{
    const auto c = ConnectionText::parse("Server=h;Database=d;User=u;Password=Qx71935260;Option=3;");
    EXPECT_FALSE(c.redacted().contains("Qx71935260"));
    // The key stays, with a mask as its value.
    EXPECT_TRUE(c.redacted().contains("Password=***"));
}
