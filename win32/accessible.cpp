/*
 * Answers WM_GETOBJECT for a control's client area with a wrapper around the accessible object
 * Windows makes for it. The wrapper answers from the given facts when it is asked about the
 * control itself, and passes other questions and other child ids to the standard object. It keeps
 * its own copy of the facts, and the functions in them run when a client asks, not when the
 * wrapper is made. Reference counts decide its lifetime, and the standard object is released along
 * with it.
 */
#include "win32/accessible.h"

#include <oleacc.h>

#include <utility>

namespace tvime::win32 {

namespace {

// Child ids other than CHILDID_SELF name parts inside the control, which the facts do not
// describe.
bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The caller owns the returned string and frees it. An empty text gives an empty string with S_OK,
// as only a failed allocation returns null.
HRESULT giveText(const std::wstring& text, BSTR* out) {
    if (out == nullptr)
        return E_INVALIDARG;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Passes every question on to the standard object but those the facts answer.
class NamedAccessible final : public IAccessible {
  public:
    // Takes over the caller's reference to the standard object, so there is no AddRef here.
    NamedAccessible(IAccessible* standard, AccessibleFacts facts)
        : standard_(standard), facts_(std::move(facts)) {}
    // A copy would release the one reference to the standard object a second time.
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        // __uuidof, not MinGW's IID_IAccessible, which -loleacc gives as an import thunk.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            // Each pointer handed out counts as a reference that the client gives back with
            // Release.
            AddRef();
            return S_OK;
        }
        // The window behind the object, and the list of its children, are the standard ones.
        if (iid == __uuidof(IOleWindow) || iid == __uuidof(IEnumVARIANT))
            return standard_->QueryInterface(iid, out);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object is gone after the delete.
        const long left = --references_;
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    // The control's name comes from the facts even when it is empty; there is no fallback to the
    // standard name.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (isSelf(child))
            return giveText(facts_.name, name);
        return standard_->get_accName(child, name);
    }
    // Without a value function the standard object gives the value. With one, the text is fetched
    // anew on each request.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (isSelf(child) && facts_.value)
            return giveText(facts_.value(), value);
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!isSelf(child) || facts_.role == 0)
            return standard_->get_accRole(child, role);
        // Checked here because the standard object, which otherwise gets the pointer, is not asked
        // on this path.
        if (role == nullptr)
            return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = facts_.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // The standard state comes first, as the facts only change single bits of it and leave the
        // rest, such as focus, as Windows reports it.
        const HRESULT result = standard_->get_accState(child, state);
        // The failure test stands before the look at the state, which is read only after a
        // successful call, and lVal holds the bits only when the type is VT_I4.
        if (FAILED(result) || !isSelf(child) || state->vt != VT_I4)
            return result;
        if (facts_.readOnly)
            state->lVal |= STATE_SYSTEM_READONLY;
        // The check bit is both set and cleared, so the function overrules the standard object.
        // With 0x10 as that bit, 0x100000 becomes 0x100010 when checked, and 0x100010 goes back to
        // 0x100000 when not.
        if (facts_.checked)
            state->lVal = facts_.checked() ? state->lVal | STATE_SYSTEM_CHECKED
                                           : state->lVal & ~STATE_SYSTEM_CHECKED;
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return standard_->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override {
        return standard_->get_accFocus(focused);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override {
        return standard_->get_accSelection(selected);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override {
        return standard_->accSelect(how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (isSelf(child) && facts_.act) {
            // S_OK says only that the action was started: act returns nothing, and it may just
            // post a click that is handled later.
            facts_.act();
            return S_OK;
        }
        return standard_->accDoDefaultAction(child);
    }
    // Goes to the standard object and leaves the facts alone, so a name set here does not change
    // what get_accName says of the control itself.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    // Private, so that the object can end only through Release; a local variable or an outside
    // delete does not compile.
    ~NamedAccessible() { standard_->Release(); }

    // Starts at one for the creator, which gives it back in answerGetObject.
    long references_ = 1;
    IAccessible* standard_;
    // A copy, since the caller's facts may be a local that is gone while a client still holds this
    // object. Whatever the functions capture must stay usable for that long.
    AccessibleFacts facts_;
};

} // namespace

std::optional<LRESULT> answerGetObject(HWND control, WPARAM wParam, LPARAM lParam,
                                       const AccessibleFacts& facts) {
    // Both sides are cut to 32 bits because the id is negative: OBJID_CLIENT is -4, and a 64-bit
    // lParam of 0x00000000FFFFFFFC or 0xFFFFFFFFFFFFFFFC gives -4 either way.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT))
        return std::nullopt;
    IAccessible* standard = nullptr;
    // Without a standard object there is nothing to wrap, so the control's own handling answers
    // instead.
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))) ||
        standard == nullptr)
        return std::nullopt;
    auto* named = new NamedAccessible(standard, facts);
    // Takes a reference of its own for the client. An error code it returns is passed on as the
    // answer.
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, named);
    // Drops the creator's reference. If no other was taken, this deletes the wrapper and releases
    // the standard object.
    named->Release();
    return answer;
}

} // namespace tvime::win32
