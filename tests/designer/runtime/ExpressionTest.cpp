/*
 * Checks how ${...} tokens in texts are filled in: expressions over named values, time and date
 * tokens, and the bindings that write results into the objects of a template. The two kinds of
 * token are expanded by separate calls, so the expression side has to leave time tokens in place
 * for the other. Most cases are tables of input and expected text.
 */
#include "Templates.h"
#include "designer/runtime/ExpressionEvaluator.h"
#include "designer/runtime/TimeVariables.h"
#include "support/Log.h"
#include "support/Matchers.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace sorvane::designer {
namespace {

using TextPairs = std::initializer_list<std::pair<QString, QString>>;

QString substitute(const QString& text)
{
    // The value of raw looks like a token itself; it has to come out as text and not be expanded
    // again.
    return ExpressionEvaluator::substitute(
        text, {{"score", 3.0}, {"name", "Ana"}, {"votes", qlonglong(100000)}, {"off", "false"}, {"raw", "${score}"}});
}

TEST(Expressions, GiveTheirValueAsText)
{
    // Odd input here gives a value without a log entry: division by zero and the malformed 1.2.3
    // give 0, and a missing name counts as 0, false or empty text. Texts that look like numbers
    // are added as numbers, so '1' + "2" is 3. The texts "false" and '0.0' count as false, and &&
    // binds tighter than ||.
    for (const auto& [text, expected] : TextPairs{
             {"${}", ""},
             {"${ time:HH:mm } ${TIME}", "${time:HH:mm} ${TIME}"},
             {"${hour ? 1 : 2}", "2"},
             {"${score} ${score + 1} ${score / 2}", "3 4 1.5"},
             {"${score / 0} ${7 % 0} ${-7 % 3}", "0 0 -1"},
             {"${1 + 2 * 3} ${(1 + 2) * 3} ${8 - 2 - 1} ${1.2.3}", "7 9 5 0"},
             {"${'Score: ' + score} ${'1' + \"2\"} ${name + 1}", "Score: 3 3 Ana1"},
             {"${missing + 1}|${missing}|${true}", "1||"},
             {"${score > 0} ${score <= 2} ${score == '3'} ${true == 1} ${1 != 2}", "true false true false true"},
             {"${name ? name : 'none'} ${off ? 1 : '0.0' ? 2 : 3}", "Ana 3"},
             {"${!name} ${true && null} ${0 || 'x'} ${1 || 0 && 0}", "false false true true"},
             {"${pad(5, 2)} ${pad(1234, 2)} ${pad(7, -9999999999)}", "05 1234 7"},
             {"${fmt(3.14159, 2)} ${fmt(2)}", "3.14 2"},
             {"${len('abc')} ${upper(name)}${upper()} ${lower(name)}", "3 ANA ana"},
             {"${min()} ${min(4, 2, 3)} ${max(1, 5, 3)}", "0 2 5"},
             {"${round(-2.5)} ${ceil(1.2)} ${floor(-1.2)} ${abs(-4)}", "-3 2 -2 4"},
             {"${votes} ${votes * 2} ${votes == 100000}", "100000 200000 true"},
             {"${'abc}", "abc"},
             {"${raw} }", "${score} }"},
             {"Total: ${score} / ${name", "Total: 3 / ${name"},
         })
        EXPECT_EQ(substitute(text), expected) << qPrintable(text);
    EXPECT_FALSE(test::logged("ExpressionEvaluator"));
}

TEST(Expressions, AFaultGivesErrorAndIsLoggedOnce)
{
    // Function names are matched by case, and the right side of && is checked even when the left
    // is false. The long inputs need a depth limit in the parser, or its recursion could use up
    // the stack.
    for (const auto& [expression, message] : TextPairs{
             {" ", "unexpected end"},
             {"Upper(name)", "unknown function: Upper"},
             {"1e3", "unexpected trailing characters"},
             {"(1 + 2", "expected ')'"},
             {"max(1 2)", "expected ')' in args"},
             {"score ? 1", "expected ':' in ternary"},
             {"+1", "unexpected character"},
             {"false && f()", "unknown function: f"},
             {QString(100000, u'('), "nested too deeply"},
             {QString(100000, u'-'), "nested too deeply"},
             {QString("1 ? 1 : ").repeated(20000) + '1', "nested too deeply"},
             {"pad(1, 2000000000)", "count too large"},
             {"fmt(1, 'nan')", "count too large"},
         }) {
        test::clearLog();
        // The second round must not log again; the token after the faulty one is still filled in.
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_EQ(substitute("a ${" + expression + "} ${score}"), "a ${error} 3");
        EXPECT_EQ(test::logCount("': " + message), 1) << qPrintable(expression.left(20));
    }
}

TEST(TimeVariables, ExpandAndLeaveOtherTokens)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    // Weekday and month names come from the default locale, so it is fixed here and put back below
    // for later tests.
    QLocale::setDefault(QLocale::French);
    for (const auto& [text, expected] : TextPairs{
             {"${TIME} ${ time } ${time:HH:mm:ss} ${time:hh AP}", "14:07 14:07 14:07:09 02 PM"},
             {"${date} ${date:dd/MM} ${datetime}", "2024-03-05 05/03 2024-03-05 14:07:09"},
             {"${weekday} ${monthname:x}", "mardi mars"},
             {"${day:d}.${month}.${year} ${hour}${minute}${second} ${epoch}", "05.03.2024 140709 1709647629"},
             {"${month:MM} ${ weather } ${time", "${month:MM} ${ weather } ${time"},
         })
        EXPECT_EQ(expandTimeVariables(text, now), expected);
    QLocale::setDefault(QLocale::system());

    // This is a broad test: a time name inside an expression is enough, though
    // expandTimeVariables() may leave such a token alone.
    EXPECT_TRUE(hasTimeVariables("${a} ${ Hour + 1}"));
    EXPECT_FALSE(hasTimeVariables("time ${timer} ${date"));
}

TEST(Bindings, UnboundTextFollowsEveryNewValue)
{
    TextObject text;
    text.text = "${temp}°C ${time}";
    ExpressionEvaluator::applyObjectBindings(text, {{"temp", 18.5}});
    EXPECT_EQ(text.text, "18.5°C ${time}");
    // The first call has already overwritten the text, so the object must remember its original
    // wording for 19 to appear.
    ExpressionEvaluator::applyObjectBindings(text, {{"temp", 19}});
    EXPECT_EQ(text.text, "19°C ${time}");
}

TEST(Bindings, WriteOnlyWhatIsBoundInVisibleLayers)
{
    const auto document = makeTemplate();
    auto& text = add<TextObject>(*document, {5, 5, 5, 5});
    text.text = "${n}";
    text.visible = false;
    // With n = 7, x becomes 14 and width 40. The faulty ${n +} sets y to 0 rather than keeping 5,
    // whereas an invalid colour leaves the old one. Keys that do not fit the object are passed
    // over.
    text.bindings = {{"x", "${n * 2}"},       {"y", "${n +}"},         {"width", "40"},
                     {"visible", "${n > 0}"}, {"fillColor", "${ink}"}, {"textColor", "no colour"},
                     {"image", "ignored"},    {"unknown", "1"}};
    auto& image = add<ImageObject>(*document, {});
    image.bindings = {{"image", "logo${n}.png"}, {"visible", "1.0"}};
    auto& solid = add<Text3DObject>(*document, {});
    solid.bindings = {{"text", "${n}"}};
    auto& hidden = add<TickerObject>(*document, {});
    hidden.text = "${n}";
    document->root->children.back()->visible = false;

    ExpressionEvaluator::applyBindings(*document, {{"n", 7}, {"ink", "#80ff0000"}});

    EXPECT_EQ(text.transform.rect(), QRectF(14, 0, 40, 5));
    EXPECT_TRUE(text.visible);
    EXPECT_EQ(text.style.fillColor, QColor(255, 0, 0, 128));
    EXPECT_EQ(text.style.textColor, QColor(Qt::white));
    EXPECT_EQ(text.text, "${n}");
    EXPECT_EQ(image.imagePath, "logo7.png");
    EXPECT_FALSE(image.visible);
    EXPECT_EQ(solid.text, "3D");
    EXPECT_EQ(hidden.text, "${n}");
}

} // namespace
} // namespace sorvane::designer
