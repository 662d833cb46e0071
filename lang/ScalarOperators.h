#pragma once
// The arithmetic of scalar expressions that can fail: division, remainder,
// powers and the Log and Sqrt domain, with the stop-on-zero-division rule.
//
// Outside a model pass a failure is a run error only when the
// stop-on-zero-division option is on; otherwise, and always during a model
// pass (run modes 0 to 3) or in the application's evaluation environment,
// the result is 0. While a model is current the failing node goes on the
// model's failed-division list, which the solver reports after the period,
// and comes off it once a solving pass computes it without fault.
#include <cstdint>
#include <string>

class CEnvironment;
class CVariable;
struct ProgramNode;

// The application's evaluation environment (typed expressions, derived
// series), null when there is none. The application sets it whenever it
// makes that environment anew.
void SetApplicationEvaluationEnvironment(const CEnvironment* env);
bool IsApplicationEvaluationEnvironment(const CEnvironment& env);

// Truncation toward zero to a 32-bit integer; a value outside the 32-bit
// range (or not a number) gives -2147483648, as the processor's conversion.
std::int32_t TruncateToInt32(double value);

// The text that names an operand in a message: the variable's name for a
// scalar name node, else the operand's source text.
std::string OperandText(const CEnvironment& env, const ProgramNode* operand);

// L / R for the node '/' (child 2 the divisor).
double DivideScalar(CEnvironment& env, ProgramNode* node, double left, double right);
// L % R on the truncated operands for the node '%' (child 2 the divisor).
double RemainderScalar(CEnvironment& env, ProgramNode* node, double left, double right);
// L ^ R for the node '^' (child 1 the base).
double PowerScalar(CEnvironment& env, ProgramNode* node, double base, double exponent);

// The domain rule of Log and Sqrt: true when the function may be called
// with x; false when the result is 0 instead (after raising the error when
// the rule asks for one).
bool LogSqrtArgumentAccepted(CEnvironment& env, const CVariable* function, double x);

// The failed-division list of the current model (nothing without one).
void NoteFailedDivision(CEnvironment& env, ProgramNode* node);
void ClearFailedDivision(CEnvironment& env, ProgramNode* node);
