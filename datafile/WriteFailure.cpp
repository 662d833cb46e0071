/*
 * Cuts the reason to 260 bytes, then raises it as an error in a non-silent environment or shows it
 * in a message box.
 */
#include "datafile/WriteFailure.h"

#include "host/Host.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "matrix/RaiseError.h"

void ReportDataFileWriteFailure(const std::string& reason) {
  CEnvironment* env = CurrentEnvironment();
  const std::string cut = reason.substr(0, 260);
  if (env && !env->m_bSilent) {
    RaiseErrorText(cut);
    return;
  }
  Host().MessageBox(cut, kBoxOk, 0);
}
