#pragma once

// Places its children top to bottom ("VerticalLayout"); "sepheight" gives it a separator
// that drags its height.

#include "LinearLayoutUI.h"

namespace SkinUI {

class CVerticalLayoutUI : public CLinearLayoutUI
{
public:
    CVerticalLayoutUI();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;

    void SetSeparatorHeight(int height) { SetSeparatorSize(height); }
};

}  // namespace SkinUI
