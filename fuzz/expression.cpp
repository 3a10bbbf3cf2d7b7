// Texts with "${…}" expressions, evaluated against a few fields of each type.

#include "designer/runtime/ExpressionEvaluator.h"

#include <cstddef>
#include <cstdint>

using namespace sorvane::designer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once and const, so no input can change the fields the next one sees.
    static const FieldValues fields = {
        {"name", QString("Ana")}, {"score", 42},        {"ratio", 0.5},
        {"live", true},           {"empty", QString()}, {"list", QVariantList{1, "two", 3.0}},
    };
    // Invalid UTF-8 turns into replacement characters instead of failing, so every input reaches
    // all three calls.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ExpressionEvaluator::evaluate(text, fields);
    ExpressionEvaluator::substitute(text, fields);
    ExpressionEvaluator::containsToken(text);
    return 0;
}
