// Any bytes as an expression, which is also the one rule that it can refer to.
#include "tests/engine/values/sample_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ovani;
    test::SampleContext context;
    context.rule = {data, size};
    ExpressionValue value;
    for (const auto evaluate : {EvaluateExpression, SideExpressionEvaluate}) {
        if (Failed(evaluate(IfrOpcode(context.rule), context, value)) && value.IsDefined()) __builtin_trap();
    }
    return 0;
}
