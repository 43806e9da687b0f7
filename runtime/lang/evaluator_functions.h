// The functions expression texts call that need the evaluator itself:
// TYPE(text) and PCOUNT(). The ordinary built-ins are registered elsewhere.
#ifndef HALDOR_RUNTIME_LANG_EVALUATOR_FUNCTIONS_H_
#define HALDOR_RUNTIME_LANG_EVALUATOR_FUNCTIONS_H_

namespace hal {

class FunctionRegistry;

// Registers TYPE and PCOUNT in `registry`.
void RegisterEvaluatorFunctions(FunctionRegistry& registry);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_EVALUATOR_FUNCTIONS_H_
