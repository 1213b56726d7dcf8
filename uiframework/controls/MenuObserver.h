// The open menu windows of one chain and what they share. A process-wide subject knows
// every open menu window (each a receiver), the paint manager of the window that owns the
// menu and the owner's map of checked items; a broadcast closes the whole chain or the
// sub-menus below one window.
#pragma once

#include <windows.h>

#include "UIPtrArray.h"

namespace SkinUI {

class CPaintManagerUI;
class CUIStringMap;
class MenuMenuReceiverImplBase;

// What a broadcast asks of every open menu window.
enum MenuBroadcastType {
    kMenuCloseAll = 1,    // close every menu window
    kMenuCloseBelow = 2,  // close the menu windows whose owner chain holds the given window
};

class MenuMenuObserverImplBase
{
public:
    virtual ~MenuMenuObserverImplBase() {}
    virtual void AddReceiver(MenuMenuReceiverImplBase* receiver) = 0;
    virtual void RemoveReceiver(MenuMenuReceiverImplBase* receiver) = 0;
    virtual BOOL Broadcast(int type, HWND window) = 0;
    virtual void SetManager(CPaintManagerUI* manager) = 0;
    virtual CPaintManagerUI* GetManager() const = 0;
    virtual void SetCheckMap(CUIStringMap* checkMap) = 0;
    virtual CUIStringMap* GetCheckMap() const = 0;
};

class MenuMenuReceiverImplBase
{
public:
    virtual ~MenuMenuReceiverImplBase() {}
    virtual void AddObserver(MenuMenuObserverImplBase* observer) = 0;
    virtual void RemoveObserver() = 0;
    virtual BOOL Receive(int type, HWND window) = 0;
};

class MenuReceiverImpl : public MenuMenuReceiverImplBase
{
public:
    MenuReceiverImpl() {}
    ~MenuReceiverImpl() override {}

    void AddObserver(MenuMenuObserverImplBase* observer) override;
    // Leaves every observer it joined.
    void RemoveObserver() override;
    BOOL Receive(int type, HWND window) override;

    // The window a receiver stands for, so placement and focus tests can find the chain's
    // windows; null for receivers that have none.
    virtual HWND GetReceiverWindow() const { return NULL; }

private:
    CUIPtrArray m_observers;
};

class MenuObserverImpl : public MenuMenuObserverImplBase
{
public:
    // The process's one subject, made on first use and kept until the process ends.
    static MenuObserverImpl& Instance();

    MenuObserverImpl();
    ~MenuObserverImpl() override {}

    void AddReceiver(MenuMenuReceiverImplBase* receiver) override;
    void RemoveReceiver(MenuMenuReceiverImplBase* receiver) override;
    // Every receiver from the newest to the oldest.
    BOOL Broadcast(int type, HWND window) override;
    // A null manager keeps the one set before.
    void SetManager(CPaintManagerUI* manager) override;
    CPaintManagerUI* GetManager() const override { return m_manager; }
    void SetCheckMap(CUIStringMap* checkMap) override { m_checkMap = checkMap; }
    CUIStringMap* GetCheckMap() const override { return m_checkMap; }

    int GetReceiverCount() const { return m_receivers.GetSize(); }
    // Oldest first.
    MenuMenuReceiverImplBase* GetReceiverAt(int index) const;

private:
    MenuObserverImpl(const MenuObserverImpl&);
    MenuObserverImpl& operator=(const MenuObserverImpl&);

    CUIPtrArray m_receivers;
    CPaintManagerUI* m_manager;
    CUIStringMap* m_checkMap;
};

}  // namespace SkinUI
