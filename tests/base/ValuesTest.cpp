// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Logging.h"
#include "base/Origin.h"
#include "base/PlainText.h"
#include "platform/media/MediaPlayer.h"
#include "platform/system/Process.h"
#include "platform/system/SearchPath.h"
#include "platform/windowing/DisplayChoice.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

TEST(Origin, IsSchemeHostAndPort) {
    for (const QString& good : {u"https://a.example"_s, u"http://127.0.0.1:8080"_s}) {
        const std::optional<Origin> origin = Origin::parse(good + u'/');
        ASSERT_TRUE(origin) << good.toStdString();
        EXPECT_EQ(origin->address(u"/x?y=1"), good + u"/x?y=1"_s);
    }
    for (const QString& bad : {u""_s, u"a.example"_s, u"ftp://a.example"_s, u"https://"_s,
                               u"https://a.example/path"_s, u"https://a.example?q"_s, u"no url"_s})
        EXPECT_FALSE(Origin::parse(bad)) << bad.toStdString();
}

TEST(WithoutSecrets, KeepsSchemeHostAndPath) {
    const QString longPath = u"https://a/"_s + QString(78, u'x');
    const struct {
        QString text, expected;
    } cases[] = {
        {u"HTTP error 403 Forbidden"_s, u"HTTP error 403 Forbidden"_s},
        {u"open https://a.example/x.m3u8?token=SECRET failed"_s,
         u"open https://a.example/x.m3u8 failed"_s},
        {u"HTTPS://a.example?SECRET#x"_s, u"HTTPS://a.example"_s},
        {u"http://a.example/#SECRET"_s, u"http://a.example/"_s},
        {u"proxy http://user:SECRET@10.0.0.1:3128/"_s, u"proxy http://10.0.0.1:3128/"_s},
        {u"socks5://user:p@SECRET@a.example:1"_s, u"socks5://a.example:1"_s},
        {u"https://a/@name/live?u=x@SECRET"_s, u"https://a/@name/live"_s},
        {u"https://a/1?s=SECRET,https://b/2?s=SECRET https://c/3"_s, u"https://a/1 https://c/3"_s},
        {u"http://[::1]:8080/x?SECRET and http://u:SECRET@[fe80::1]"_s,
         u"http://[::1]:8080/x and http://[fe80::1]"_s},
        {u"'https://a/x?SECRET' \"https://b/y\" <https://c?SECRET>"_s,
         u"'https://a/x' \"https://b/y\" <https://c>"_s},
        {u"(https://a/x?SECRET) [https://b/y]"_s, u"(https://a/x) [https://b/y]"_s},
        {u"https://a/x?a=(1)&s=SECRET"_s, u"https://a/x"_s},
        {longPath + u"/sig/SECRET?SECRET"_s, longPath},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(withoutSecrets(text), expected) << qPrintable(text);
}

TEST(WithoutSecrets, IsFastOnHostileText) {
    constexpr qsizetype size = 1024 * 1024;
    for (const QString& piece : {u"a"_s, u"https://"_s, u"https://a@"_s, u"https://a/))"_s,
                                 u"https://["_s, u"a://?)"_s, u"@"_s}) {
        for (const QString& beginning : {u""_s, u"https://"_s, u"https://a/"_s}) {
            QElapsedTimer timer;
            timer.start();
            const QString text = beginning + piece.repeated(size / piece.size());
            EXPECT_FALSE(withoutSecrets(text + u"?SECRET"_s + u" https://b/y?SECRET"_s)
                             .endsWith(u"SECRET"_s));
            EXPECT_LT(timer.elapsed(), 2000) << qPrintable(beginning + piece);
        }
    }
}

TEST(PlainText, HasNoHiddenCharacters) {
    EXPECT_EQ(plainText(u"a\u202eb\tc\x07 \u2066<b>d</b><br>e"), u"ab c d\ne"_s);
    EXPECT_EQ(plainText(u"x\u202ey\tz\x1b[1m"), u"xy\tz[1m"_s);
}

TEST(SearchPath, ContainsAFolderOnce) {
    EXPECT_EQ(searchPathWith(u"/usr/bin:/bin"_s, u"/h/.local/bin"_s),
              u"/usr/bin:/bin:/h/.local/bin"_s);
    EXPECT_EQ(searchPathWith(u"/h/.local/bin:/bin"_s, u"/h/.local/bin"_s), u"/h/.local/bin:/bin"_s);
    EXPECT_EQ(searchPathWith(QString(), u"/h/.local/bin"_s), u"/h/.local/bin"_s);
    QProcessEnvironment environment;
    EXPECT_EQ(searchPathOf(environment), u"/usr/local/bin:/usr/bin:/bin"_s);
    environment.insert(u"PATH"_s, u"/bin"_s);
    EXPECT_EQ(searchPathOf(environment), u"/bin"_s);
}

TEST(CapturedOutput, KeepsTheBeginningAndKnowsThatItIsTruncated) {
    constexpr qsizetype limit = 10;
    CapturedOutput output;
    output.append(QByteArray(limit - 1, 'a'), limit);
    EXPECT_FALSE(output.isTruncated);
    output.append("bc", limit);
    EXPECT_TRUE(output.isTruncated);
    output.append("d", limit);
    EXPECT_EQ(output.bytes.size(), limit);
    EXPECT_TRUE(output.bytes.endsWith("ab"));
}

TEST(CapturedOutput, IsTextOnlyIfItIsUtf8) {
    EXPECT_EQ((CapturedOutput{.bytes = "قناة"}.text()), u"قناة"_s);
    EXPECT_EQ((CapturedOutput{}.text()), QString());
    EXPECT_FALSE((CapturedOutput{.bytes = "\xff\xfe"}.text()));
    EXPECT_FALSE((CapturedOutput{.bytes = "cut \xd9"}.text()));
}

TEST(RefusalToOpen, AllowsOnlyWebAddresses) {
    EXPECT_FALSE(refusalToOpen(QUrl(u"https://a.example/x.m3u8?a=b"_s)));
    EXPECT_FALSE(refusalToOpen(QUrl(u"http://127.0.0.1:8080/"_s)));
    for (const QString& other :
         {u"file:///etc/passwd"_s, u"av://lavfi:testsrc"_s, u"edl://x"_s, u"memory://x"_s,
          u"fd://0"_s, u"just-a-word"_s, u"/etc/passwd"_s, u"https:///no-host"_s, u""_s})
        for (const StreamAddress& address :
             {StreamAddress(QUrl(other)), StreamAddress(QUrl(u"https://a.example"_s), QUrl(other))})
            EXPECT_TRUE(refusalToOpen(address)) << other.toStdString();
}

TEST(DisplayChoice, UsesX11IfReachableAndSaysWhatIsMissing) {
    struct Case {
        DisplaySession session;
        bool answers;
        QString platform; ///< Or the beginning of the error message.
        bool hasNotice;
    };
    const QList<Case> cases{
        {{u":0"_s, {}, {}}, true, u"xcb"_s, false},
        {{u":0"_s, u"wayland-0"_s, {}}, true, u"xcb"_s, true},
        {{u":0"_s, u"wayland-0"_s, u"wayland"_s}, false, u"wayland"_s, false},
        {{{}, {}, u"offscreen"_s}, false, u"offscreen"_s, false},
        {{u":0"_s, {}, {}}, false, u"the display \":0\" cannot be reached"_s, false},
        {{u":0"_s, {}, u"xcb;wayland"_s}, false, u"the display \":0\" cannot"_s, false},
        {{{}, u"wayland-0"_s, {}}, false, u"this Wayland session has no XWayland"_s, false},
        {{{}, {}, u"xcb"_s}, false, u"there is no display"_s, false},
    };
    for (const Case& c : cases) {
        const auto choice = chooseDisplay(c.session, [&] { return c.answers; });
        const QString outcome = choice ? choice->platform : choice.error();
        EXPECT_TRUE(outcome.startsWith(c.platform)) << outcome.toStdString();
        EXPECT_EQ(choice && !choice->notice.isEmpty(), c.hasNotice) << outcome.toStdString();
    }
}

} // namespace
} // namespace orvane
