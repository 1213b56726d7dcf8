#pragma once

// A small tree shared by the manager tests: a root container with float children at fixed
// places, and control kinds that answer as tab stops, labels or cursor setters.

#include "ContainerUI.h"
#include "TestWindow.h"

namespace PaintTest {

class TabStopUI : public SkinUI::CControlUI
{
public:
    UINT GetControlFlags() const override { return SkinUI::kControlFlagTabStop; }
    const wchar_t* GetClass() const override { return L"EditUI"; }
    bool Activate() override
    {
        ++activations;
        return SkinUI::CControlUI::Activate();
    }
    int activations = 0;
};

class FakeLabelUI : public SkinUI::CControlUI
{
public:
    const wchar_t* GetClass() const override { return L"LabelUI"; }
};

class CursorUI : public SkinUI::CControlUI
{
public:
    UINT GetControlFlags() const override { return SkinUI::kControlFlagWantsCursor; }
};

// Records what reaches a container's own HandleEvent (what children pass up).
class RecordingContainerUI : public SkinUI::CContainerUI
{
public:
    void HandleEvent(SkinUI::UIEvent& event) override
    {
        received.push_back(event.type);
        SkinUI::CContainerUI::HandleEvent(event);
    }
    std::vector<SkinUI::UIEventType> received;
};

// A float child at a fixed place.
template <class Control>
Control* Place(SkinUI::CContainerUI* parent, Control* control, const wchar_t* name, int l, int t, int r, int b)
{
    wchar_t attributes[160];
    wsprintfW(attributes, L"name=\"%s\" float=\"true\" pos=\"%d,%d,%d,%d\"", name, l, t, r, b);
    control->ApplyAttributeList(attributes);
    parent->AddChild(control);
    return control;
}

}  // namespace PaintTest
