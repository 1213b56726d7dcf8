// The sliding page change: the layout is moved off its place and stepped back on timer
// ticks, the new page appearing with the first step.
#include "AnimationTabLayoutUI.h"

#include "ControlWatch.h"
#include "PaintManagerUI.h"

namespace SkinUI {

CAnimationTabLayoutUI::CAnimationTabLayoutUI()
    : CUIAnimation(this), m_vertical(false), m_direction(1), m_page(NULL), m_pageShown(false)
{
}

CAnimationTabLayoutUI::~CAnimationTabLayoutUI()
{
    StopAnimation(0);
}

const wchar_t* CAnimationTabLayoutUI::GetClass() const
{
    return L"AnimationTabLayoutUI";
}

void* CAnimationTabLayoutUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"AnimationTabLayout") == 0)
        return static_cast<CAnimationTabLayoutUI*>(this);
    return CTabLayoutUI::GetInterface(name);
}

void CAnimationTabLayoutUI::HandleEvent(UIEvent& event)
{
    if (event.type == UIEventType::Timer)
        OnAnimationElapse(static_cast<int>(event.wParam));
    CContainerUI::HandleEvent(event);
}

void CAnimationTabLayoutUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"animation_direction") == 0 && _wcsicmp(value, L"vertical") == 0)
        m_vertical = true;
    CTabLayoutUI::SetAttribute(name, value);
}

bool CAnimationTabLayoutUI::SelectIndex(int index)
{
    if (index < 0 || index >= GetChildCount())
        return false;
    if (index == m_currentIndex)
        return true;
    const int oldIndex = m_currentIndex;
    m_direction = index > m_currentIndex ? -1 : 1;
    m_currentIndex = index;
    if (!ShowOnly(CurrentPage::ShowFocus))
        return true;
    // The focus listeners may have removed pages: the page is the current one they left,
    // none when they left none.
    m_page = GetCurrentPage();
    m_pageShown = false;
    RequestParentLayout();
    if (m_page != NULL) {
        // The page has the focus, which hiding it gives up.
        const CControlWatch watch(m_manager);
        m_page->SetVisible(false);
        if (!watch.IsAlive(this))
            return true;
        // A page removed now was replaced by the layout itself (RemoveChild shows page 0).
        if (!watch.IsAlive(m_page))
            m_page = NULL;
    }
    BeginSlide();
    AnnounceSelection(oldIndex, true);
    return true;
}

void CAnimationTabLayoutUI::BeginSlide()
{
    m_finalRect = m_itemRect;
    m_slideRect = m_itemRect;
    if (m_vertical) {
        const int shift = -m_finalRect.GetHeight() * m_direction;
        m_slideRect.top += shift;
        m_slideRect.bottom += shift;
    } else {
        const int shift = (52 - m_finalRect.GetWidth()) * m_direction;
        m_slideRect.left += shift;
        m_slideRect.right += shift;
    }
    StopAnimation(kSlideAnimationId);
    if (StartAnimation(kSlideFrameMilliseconds, kSlideFrames, kSlideAnimationId, false))
        return;
    // No window to run the slide in (not attached yet): the page is simply shown where
    // it ends up, rather than staying hidden for a first step that never comes.
    m_slideRect = m_finalRect;
    if (m_page != NULL) {
        m_pageShown = true;
        m_page->SetVisible(true);
    }
    SetPos(m_finalRect, true);
}

void CAnimationTabLayoutUI::OnAnimationStep(int totalFrames, int currentFrame, int)
{
    if (!m_pageShown) {
        m_pageShown = true;
        // A page removed since the selection is not read: the layout showed page 0 then.
        if (m_page != NULL && m_page == GetCurrentPage())
            m_page->SetVisible(true);
    }
    if (currentFrame != totalFrames) {
        if (m_vertical) {
            const int step = m_finalRect.GetHeight() * m_direction / totalFrames;
            m_slideRect.top += step;
            m_slideRect.bottom += step;
        } else {
            const int step = m_finalRect.GetWidth() * m_direction / totalFrames;
            m_slideRect.left += step;
            m_slideRect.right += step;
        }
    } else {
        m_slideRect = m_finalRect;
        m_itemRect = m_finalRect;
    }
    SetPos(m_slideRect, true);
}

void CAnimationTabLayoutUI::OnAnimationStop(int)
{
    SetPos(m_finalRect, true);
    RequestParentLayout();
}

}  // namespace SkinUI
