#pragma once
// The built-in functions of the expression language and the system
// variables TRUE, FALSE and PI, entered into the global registries.
class TqdFunctionReg;
class TqdFieldVarReg;

void QdRegisterSystemVariables(TqdFieldVarReg &variables);
void QdRegisterFunctionLibrary(TqdFunctionReg &functions);
