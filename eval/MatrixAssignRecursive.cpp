#include "eval/MatrixAssignRecursive.h"

#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

void RunRecursiveSeriesAssignment(CEnvironment& env, ProgramNode* node, CVariable* target) {
  if (!node || !target) return;
  const NodeRunner dated = FindNodeRunner(RunnerId::SimulationAssignment);
  if (!dated) {
    RaiseError("Recursive series definitions are not available yet: %s", target->GetName().c_str());
    return;
  }
  // The series over its period without the first point, computed point by
  // point by the dated assignment, each point seeing the ones before it.
  ProgramNode* period = env.NewNode(node->location, node->location, Time_Type, Period_After_First_Point_Node, {},
                                    target);
  ProgramNode* assignment =
      env.NewNode(node->location, node->location, MatrixAssign_Type, Forecast_Assign_Node, period, node);
  dated(env, assignment);
}
