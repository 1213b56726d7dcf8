// The framework's own control classes, entered into a control factory by name.
#pragma once

namespace SkinUI {

class CControlFactory;

// Enters every built-in class, in its fixed order, ahead of the classes registered before;
// a name registered before keeps its function. The process's factory gets them before a
// program's first line runs; a factory made by hand gets them from this call.
void RegisterBuiltInControls(CControlFactory& factory);

}  // namespace SkinUI
