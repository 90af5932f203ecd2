// The placeholders of texts and barcode data, and the company name a ticket prints.

#include "ticket/TicketTemplate.h"
#include "tests/support/PluginFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PluginTemplate, ExpandsPlaceholders)
{
    ticket::Plugin plugin;
    plugin.companies = QStringList {u"みずたま鉄道"_s, u"さくら交通"_s};
    // The values are positional: the expected strings show route 12, ticket 7, position 3 and
    // company index 1, which picks the second name.
    const ticket::TicketFields fields {u"市役所前"_s, u"04-05-2009"_s, u"08:30:00"_s, 12, 7, 3, 1};
    // A doubled brace stands for one literal brace, so "{{ticket}} }}" comes out as "{ticket} }"
    // with no number put in.
    const std::pair<const char*, const char*> cases[] = {
        {"{ticket}", "7"},
        {"{ticket:3}", "007"},
        {"{route:3}-{pos:2}", "012-03"},
        {"{route:1}", "12"}, // a width never cuts digits off
        {"{stop} {date} {time}", "市役所前 04-05-2009 08:30:00"},
        {"{company}", "さくら交通"},
        {"{{ticket}} }}", "{ticket} }"},
        {"", ""},
    };
    for (const auto& [templ, expected] : cases)
        EXPECT_EQ(
            ticket::expandTemplate(QString::fromUtf8(templ), plugin, fields), QString::fromUtf8(expected))
            << templ;

    // The width counts digits and not the sign: -5 at width 3 becomes "-005", four characters.
    ticket::TicketFields negative = fields;
    negative.ticketNumber = -5;
    EXPECT_EQ(ticket::expandTemplate(u"{ticket:3}"_s, plugin, negative), u"-005"_s);
}

TEST(PluginTemplate, CompanyIndexOutOfRangeTakesTheFirstName)
{
    ticket::Plugin plugin;
    // With no companies there is no first name to fall back on, so the result is empty.
    EXPECT_EQ(ticket::companyName(plugin, 0), QString());
    plugin.companies = QStringList {u"甲"_s, u"乙"_s, u"丙"_s};
    const std::pair<qint16, const char*> cases[]
        = {{0, "甲"}, {2, "丙"}, {-1, "甲"}, {3, "甲"}, {32767, "甲"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(ticket::companyName(plugin, index), QString::fromUtf8(name)) << index;
}
