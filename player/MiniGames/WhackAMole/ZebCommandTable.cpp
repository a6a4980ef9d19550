#include "MiniGames/WhackAMole/ZebCommand.h"

EvalFuncInfo EVAL_FUNC_INFO[] = {
    {"if", &eval_AdvIf},
    {"pass", &eval_Pass},
    {"return", &eval_Return},
};
std::size_t const EVAL_FUNC_INFO_COUNT = sizeof EVAL_FUNC_INFO / sizeof EVAL_FUNC_INFO[0];
