/*
 * Holds the routines of the built-in functions, the static table that lists them, and the
 * conversions between a typed routine and the bare address a variable stores.
 * BuiltinFunctionAddressOf drops the signature of a row's routine; BuiltinRoutineOf restores it
 * from the variable's call form. That round trip works only while the kind and the routine
 * signature of a row agree. The random functions share one state, while the clock functions read
 * the time afresh on each call.
 */
#include "lang/BuiltinFunctions.h"

#include <cmath>
#include <ctime>
#include <type_traits>

#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "matrix/RaiseError.h"

namespace {

// --- one argument -------------------------------------------------------

double Sine(double x) { return std::sin(x); }
double Cosine(double x) { return std::cos(x); }
double Tangent(double x) { return std::tan(x); }
// Arguments outside -1 to 1 give NaN and raise no run error; the library's result is passed on as
// it is.
double ArcSine(double x) { return std::asin(x); }
double ArcCosine(double x) { return std::acos(x); }
double ArcTangent(double x) { return std::atan(x); }
// Zero gives minus infinity and a negative argument NaN, again without a run error.
double NaturalLog(double x) { return std::log(x); }
double CommonLog(double x) { return std::log10(x); }
double Exponential(double x) { return std::exp(x); }
// 10^x as 2^(x log2 10); overflow gives infinity.
double TenToThe(double x) { return std::exp2(x * std::log2(10.0)); }
double Square(double x) { return x * x; }
double SquareRoot(double x) { return std::sqrt(x); }
// NaN fails the comparison and is returned as it came.
double Absolute(double x) { return x < 0 ? -x : x; }

// The growth functions mean something only on series; the parser expands
// them there, so a scalar call is an error.
double DotOfScalar(double) {
  // The return after this is reached only if the error routine comes back; the call then counts as
  // 0.
  RaiseErrorText("Dot() function is not applicable for scalar.");
  return 0;
}
double DeltOfScalar(double) {
  RaiseErrorText("Delt() function is not applicable for scalar.");
  return 0;
}
double DotFreqOfScalar(double) {
  RaiseErrorText("DotFreq() function is not applicable for scalar.");
  return 0;
}
double DeltFreqOfScalar(double) {
  RaiseErrorText("DeltFreq() function is not applicable for scalar.");
  return 0;
}

// Truncation toward zero to a 32-bit integer; out of range (or NaN) gives
// the 32-bit minimum, as the hardware conversion does.
double TruncateToInt(double x) {
  // The test is negated so that NaN, which fails both comparisons, is caught too. The bounds are
  // exclusive and lie one beyond the lower limit because the fraction is dropped: -2147483648.5
  // still truncates to a valid value. Casting anything outside the range would be undefined
  // behaviour.
  if (!(x > -2147483649.0 && x < 2147483648.0)) return -2147483648.0;
  return static_cast<double>(static_cast<std::int32_t>(x));
}

// --- pseudo-random numbers ----------------------------------------------

// Values 0 to 32767; a seed fixes the sequence. Starts as if seeded with 1.
std::uint32_t g_randomState = 1;

double NextRandom() {
  // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on; a signed type would
  // overflow. From state 1 the new state is 1103527590, and dividing by 65536 gives the first
  // draw, 16838.
  g_randomState = g_randomState * 1103515245u + 12345u;
  return static_cast<double>((g_randomState / 65536u) % 32768u);
}

double SeedRandom(std::int32_t seed) {
  // A negative seed wraps, so -1 becomes state 4294967295. The caller gets the seed back, not a
  // first draw.
  g_randomState = static_cast<std::uint32_t>(seed);
  return seed;
}

// --- the local clock ----------------------------------------------------

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm fields{};
  // Fills the local structure, where localtime would return a buffer shared by all callers.
  localtime_r(&now, &fields);
  return fields;
}

// The library counts years from 1900, so a stored 100 gives 2000.
double CurrentYear() { return LocalNow().tm_year + 1900; }
// Stored months run from 0, so January gives 1.
double CurrentMonth() { return LocalNow().tm_mon + 1; }
double CurrentDay() { return LocalNow().tm_mday; }
// Sunday is 0 and Saturday 6; no offset is added here.
double CurrentWeekday() { return LocalNow().tm_wday; }
// Hour, minute and second come from separate clock readings, so a program that combines them can
// straddle a change of minute or hour.
double CurrentHour() { return LocalNow().tm_hour; }
double CurrentMinute() { return LocalNow().tm_min; }
double CurrentSecond() { return LocalNow().tm_sec; }

// --- two arguments -------------------------------------------------------

double Power(double x, double a) { return std::pow(x, a); }
// If either argument is NaN the comparison fails and a is returned: (NaN, 3) gives 3, but (3, NaN)
// gives NaN. Smaller behaves the same way.
double Larger(double x, double a) { return x > a ? x : a; }
double Smaller(double x, double a) { return x < a ? x : a; }

// --- the table ------------------------------------------------------------
// Rows without a routine (the time texts and the distributions) get theirs
// with the interpreter.

constexpr BuiltinRoutine kNone{};

// In each group the kind must fit the routine's signature, since the stored address is later cast
// back by kind alone. The closing row with a null name is what stops a search; without it the loop
// would run past the array.
const BuiltinFunctionRow kOneArgFunctions[] = {
    {tok::FUNCTION, 1, "Sin", &Sine, "(x)"},
    {tok::FUNCTION, 2, "Cos", &Cosine, "(x)"},
    {tok::FUNCTION, 3, "Tan", &Tangent, "(x)"},
    {tok::FUNCTION, 4, "ASin", &ArcSine, "(x)"},
    {tok::FUNCTION, 5, "ACos", &ArcCosine, "(x)"},
    {tok::FUNCTION, 6, "ATan", &ArcTangent, "(x)"},
    {tok::FUNCTION, 7, "Log", &NaturalLog, "(x)"},
    {tok::FUNCTION, 8, "Log10", &CommonLog, "(x)"},
    {tok::FUNCTION, 9, "Exp", &Exponential, "(x)"},
    {tok::FUNCTION, 10, "Exp10", &TenToThe, "(x)"},
    {tok::FUNCTION, 11, "Sqr", &Square, "F(x)=x^2"},
    {tok::FUNCTION, 12, "Sqrt", &SquareRoot, "F(x)=x^(1/2)"},
    {tok::FUNCTION, 13, "Abs", &Absolute, "(x)"},
    {tok::FUNCTION, 14, "Dot", &DotOfScalar, "(x)"},
    {tok::FUNCTION, 15, "Delt", &DeltOfScalar, "(x)"},
    {tok::FUNCTION, 16, "DotFreq", &DotFreqOfScalar, "(x)"},
    {tok::FUNCTION, 17, "DeltFreq", &DeltFreqOfScalar, "(x)"},
    {tok::FUNCTION, 18, "Int", &TruncateToInt, "(x)"},
    {tok::FUNCTION, 21, "DNormal", kNone, "F(x)=1/sqrt(2*PI)*exp(-sqr(x)/2)"},
    {tok::FUNCTION, 22, "DLogNormal", kNone, nullptr},
    {tok::FUNCTION, 23, "DLogOfNormal", kNone, "F(x)=－sqr(x)/2－log(2*PI)/2"},
    {tok::FUNCTION, 57, "DFNormal", kNone,
     "F(p), return x so that accumulated prob of DNormal(f) is p, where f=(-oo,x]"},
    {tok::FUNCTION, 58, "DFLogNormal", kNone,
     "F(p), return x so that accumulated prob of DLogNormal(f) is p, where f=(0,x]"},
    {0, 0, nullptr, kNone, nullptr},
};

// Neither row has a routine, so the address taken from it is null and a call depends on the
// installed finder.
const BuiltinFunctionRow kTextFunctions[] = {
    {tok::FUNCTIONSTR, 24, "Now", kNone, "()"},
    {tok::FUNCTIONSTR, 25, "Date", kNone, "()"},
    {0, 0, nullptr, kNone, nullptr},
};

const BuiltinFunctionRow kNoArgFunctions[] = {
    {tok::FUNCTION0, 26, "Rnd", &NextRandom, "()"},
    {tok::FUNCTION0, 27, "Year", &CurrentYear, "()"},
    {tok::FUNCTION0, 28, "Month", &CurrentMonth, "()"},
    {tok::FUNCTION0, 29, "Day", &CurrentDay, "()"},
    {tok::FUNCTION0, 30, "Week", &CurrentWeekday, "()"},
    {tok::FUNCTION0, 31, "Hour", &CurrentHour, "()"},
    {tok::FUNCTION0, 32, "Minute", &CurrentMinute, "()"},
    {tok::FUNCTION0, 33, "Second", &CurrentSecond, "()"},
    {0, 0, nullptr, kNone, nullptr},
};

// Kept apart from the one-argument group because the routine takes a 32-bit integer; calling it
// through a pointer that takes a double would be undefined.
const BuiltinFunctionRow kIntFunctions[] = {
    {tok::FUNCTION_INT, 34, "SRnd", &SeedRandom, "(x)"},
    {0, 0, nullptr, kNone, nullptr},
};

// Numbers need not be in order or contiguous within a group, as 54 and 56 show, because the lookup
// compares every row until it finds a match.
const BuiltinFunctionRow kTwoArgFunctions[] = {
    {tok::FUNCTION2, 35, "Pow", &Power, "F(x,a)=x^a"},
    {tok::FUNCTION2, 36, "Max", &Larger, "F(x,a)"},
    {tok::FUNCTION2, 37, "Min", &Smaller, "F(x,a)"},
    {tok::FUNCTION2, 38, "DExponential", kNone, "F(x,r)=r*exp(-r*x)"},
    {tok::FUNCTION2, 39, "DChiSquare", kNone,
     "F(x,k)=1/Gamma(k/2)*pow(1/2,k/2)*pow(x,k/2-1)*exp(-x/2)"},
    {tok::FUNCTION2, 40, "DStudent", kNone,
     "F(x,k)=Gamma((k+1)/2)/Gamma(k/2)/sqrt(k*PI)/pow(1+sqr(x)/k,(k+1)/2)"},
    {tok::FUNCTION2, 54, "DFStudent", kNone, nullptr},
    {tok::FUNCTION2, 56, "DFChiSquare", kNone,
     "F(p,k), return x so that accumulated prob of DChiSquare(f,k) is p, where f=(-oo,x]"},
    {0, 0, nullptr, kNone, nullptr},
};

// No row of this group carries a routine, so these functions too get theirs from outside the
// table.
const BuiltinFunctionRow kThreeArgFunctions[] = {
    {tok::FUNCTION3, 41, "DNormalGeneral", kNone,
     "F(x,u,s)=1/sqrt(2*PI)/s*exp(-sqr(x-u)/2/sqr(s))"},
    {tok::FUNCTION3, 42, "DLogNormalGeneral", kNone,
     "F(x,u,s)=1/x/sqrt(2*PI)/s*exp(-sqr(log(x)-u)/2/sqr(s))"},
    {tok::FUNCTION3, 43, "DLogOfNormalGeneral", kNone, nullptr},
    {tok::FUNCTION3, 44, "DUniform", kNone, "F(x,a,b)=1/(b-a)"},
    {tok::FUNCTION3, 45, "DGamma", kNone, nullptr},
    {tok::FUNCTION3, 46, "DBeta", kNone, "F(x,a,b)=1/B(a,b)*pow(x,a-1)*pow(1-x,b-1)"},
    {tok::FUNCTION3, 47, "DCauchy", kNone, "F(x,a,b)=1/(PI*b*(1+sqr((x-a)/b)))"},
    {tok::FUNCTION3, 48, "DDoubleExponential", kNone, "F(x,a,b)=1/(2*b)*exp(-abs(x-a)/b)"},
    {tok::FUNCTION3, 49, "DWeibull", kNone, "F(x,a,b)=a*b*pow(x,b-1)*exp(-a*pow(x,b))"},
    {tok::FUNCTION3, 50, "DLogistic", kNone, "F(x,a,b)=1/(1+exp(-(x-a)/b))"},
    {tok::FUNCTION3, 51, "DPareto", kNone, "F(x,a,s)=s*pow(a,s)/pow(x,s+1)"},
    {tok::FUNCTION3, 52, "DGumbel", kNone, "F(x,a,b)=exp(-exp(-(x-a)/b))"},
    {tok::FUNCTION3, 53, "DFDistribution", kNone, nullptr},
    {tok::FUNCTION3, 55, "DFFDistribution", kNone,
     "F(p,m,n), return x so that accumulated prob of DFDistrution(x,m,n) is p, where f=(-oo,x]"},
    {0, 0, nullptr, kNone, nullptr},
};

// The order is the registration order promised in the header. An array size larger than the list
// would leave null group pointers, which FindBuiltinFunction would dereference.
const BuiltinFunctionRow* const kGroups[kBuiltinGroupCount] = {
    kTextFunctions, kNoArgFunctions, kOneArgFunctions,
    kIntFunctions,  kTwoArgFunctions, kThreeArgFunctions,
};

}  // namespace

const BuiltinFunctionRow* const* BuiltinFunctionGroups() { return kGroups; }

// Searches the groups one after another and returns a pointer into static storage, valid for the
// whole run. The end rows carry number 0 but are never compared, so looking up 0 gives null, as
// does an unused number such as 19.
const BuiltinFunctionRow* FindBuiltinFunction(std::int32_t id) {
  for (const BuiltinFunctionRow* group : kGroups)
    for (const BuiltinFunctionRow* row = group; row->name; ++row)
      if (row->id == id) return row;
  return nullptr;
}

BuiltinFunctionAddress BuiltinFunctionAddressOf(const BuiltinFunctionRow& row) {
  return std::visit(
      [](auto routine) -> BuiltinFunctionAddress {
        // Decided at compile time for each alternative of the variant: the cast would not compile
        // for monostate, even in a branch that is never taken.
        if constexpr (std::is_same_v<decltype(routine), std::monostate>)
          return nullptr;
        else
          return reinterpret_cast<BuiltinFunctionAddress>(routine);
      },
      row.function);
}

// The reverse of BuiltinFunctionAddressOf. A function pointer cast to another type and back is
// unchanged, but it may be called only through its original type, so the switch must pair each
// kind with the signature used in the table.
BuiltinRoutine BuiltinRoutineOf(const CVariable* variable) {
  if (!variable) return {};
  BuiltinFunctionAddress address = variable->GetValue().AsFunction();
  // Without this test a null address would become a typed null pointer inside the variant.
  // ResolveBuiltinRoutine would take that for a routine and never ask the finder.
  if (!address) return {};
  // The address was stored from a routine of the variable's own call form.
  switch (variable->m_nKind) {
    case tok::FUNCTIONSTR: return reinterpret_cast<BuiltinTextRoutine>(address);
    case tok::FUNCTION0: return reinterpret_cast<BuiltinNoArgRoutine>(address);
    case tok::FUNCTION: return reinterpret_cast<BuiltinOneArgRoutine>(address);
    case tok::FUNCTION_INT: return reinterpret_cast<BuiltinIntRoutine>(address);
    case tok::FUNCTION2: return reinterpret_cast<BuiltinTwoArgRoutine>(address);
    case tok::FUNCTION3: return reinterpret_cast<BuiltinThreeArgRoutine>(address);
    default: return {};
  }
}
