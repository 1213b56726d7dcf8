#pragma once

// Places its children left to right ("HorizontalLayout"); "sepwidth" gives it a separator
// that drags its width.

#include "LinearLayoutUI.h"

namespace SkinUI {

class CHorizontalLayoutUI : public CLinearLayoutUI
{
public:
    CHorizontalLayoutUI();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;

    void SetSeparatorWidth(int width) { SetSeparatorSize(width); }
};

}  // namespace SkinUI
