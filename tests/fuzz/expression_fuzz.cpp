// Any bytes as an expression, which is also the one rule that it can refer to. Conditions are evaluated at every
// draw, so whatever an evaluation is given, it may hold only a little memory and take only a little time.
#include <chrono>

#include "tests/engine/values/sample_context.h"
#include "tests/support/heap_peak.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ovani;
    constexpr size_t kMaxHeapBytes = 4 << 20;
    // Far above what the most work that an evaluation may do takes under the sanitizers, and far below a stalled draw.
    constexpr auto kMaxTime = std::chrono::milliseconds(250);
    test::SampleContext context;
    context.rule = {data, size};
    ExpressionValue value;
    for (const auto evaluate : {EvaluateExpression, SideExpressionEvaluate}) {
        const test::HeapPeak peak;
        const auto start = std::chrono::steady_clock::now();
        if (Failed(evaluate(IfrOpcode(context.rule), context, value)) && value.IsDefined()) __builtin_trap();
        if (std::chrono::steady_clock::now() - start > kMaxTime) __builtin_trap();
        if (!peak.Counts() || peak.Bytes() > kMaxHeapBytes) __builtin_trap();
    }
    return 0;
}
