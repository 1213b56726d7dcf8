// The spinning ring.
#include "RingUI.h"

#include <wchar.h>

#include <gdiplus.h>

#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// Milliseconds between turn steps. With the 36-degree step, ten steps make a full turn, so the
// ring turns once a second.
const UINT kTurnPeriod = 100;
const float kTurnStep = 36.0f;

}  // namespace

CRingUI::CRingUI() : m_angle(0.0f), m_image(NULL) {}

CRingUI::~CRingUI()
{
    // Only a control placed in a window has a manager and so a running timer to stop.
    if (m_manager != NULL)
        m_manager->StopControlTimer(this, kTurnTimerId);
    ReleaseImage();
}

const wchar_t* CRingUI::GetClass() const
{
    return L"RingUI";
}

void* CRingUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && wcscmp(name, L"Ring") == 0)
        return this;
    return CLabelUI::GetInterface(name);
}

void CRingUI::ReleaseImage()
{
    delete m_image;
    m_image = NULL;
}

void CRingUI::SetBkImage(const wchar_t* image)
{
    // Giving the same name again keeps the loaded image and the running turn.
    if (m_bkImage == image)
        return;
    m_bkImage = image;
    // Dropping the loaded image makes the next paint load it again under the new name.
    ReleaseImage();
    InvalidateSelf();
}

void CRingUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (wcscmp(name, L"bkimage") == 0)
        SetBkImage(value);
    else
        CLabelUI::SetAttribute(name, value);
}

void CRingUI::HandleEvent(UIEvent& event)
{
    if (event.type == UIEventType::Timer && event.wParam == kTurnTimerId) {
        // The reset comes before the step, so the angles run 36, 72 and so on up to 360, then 36
        // again. 360 and 0 draw alike.
        if (m_angle > 359.0f)
            m_angle = 0.0f;
        m_angle += kTurnStep;
        InvalidateSelf();
        return;
    }
    CLabelUI::HandleEvent(event);
}

void CRingUI::PaintBkImage(HDC dc)
{
    // The image loads on the first paint. The turn timer starts only when the load succeeds, so an
    // image that fails to load never turns.
    if (m_image == NULL) {
        m_image = CUIRender::LoadGdiplusImageFromSkin(m_bkImage);
        if (m_image == NULL)
            return;
        if (m_manager != NULL)
            m_manager->StartControlTimer(this, kTurnTimerId, kTurnPeriod);
    }
    Gdiplus::Graphics graphics(dc);
    const float centerX = static_cast<float>((m_itemRect.left + m_itemRect.right) / 2);
    const float centerY = static_cast<float>((m_itemRect.top + m_itemRect.bottom) / 2);
    // Moving to the centre, rotating and moving back turns the image about the control's centre
    // rather than the device context's origin.
    graphics.TranslateTransform(centerX, centerY);
    graphics.RotateTransform(m_angle);
    graphics.TranslateTransform(-centerX, -centerY);
    graphics.DrawImage(m_image, static_cast<INT>(m_itemRect.left), static_cast<INT>(m_itemRect.top),
                       static_cast<INT>(m_itemRect.GetWidth()), static_cast<INT>(m_itemRect.GetHeight()));
}

}  // namespace SkinUI
