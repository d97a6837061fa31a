// The test's side of COM: calls into the control's IDispatch by member name.
#pragma once

#include <ole2.h>
#include <windows.h>
#include <wrl/client.h>

#include <climits>
#include <string>

namespace host {

// The movie control's class.
inline const CLSID kControlClsid = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

using Microsoft::WRL::ComPtr;

// Calls into the control's IDispatch by member name.
class Control {
public:
    explicit Control(IDispatch* d) : d_(d) {}

    DISPID id(const wchar_t* name) const {
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        d_->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        return id;
    }
    HRESULT put(const wchar_t* name, VARIANT value) const {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{&value, &named, 1, 1};
        return d_->Invoke(id(name), IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                          nullptr);
    }
    HRESULT putText(const wchar_t* name, const std::wstring& text) const {
        VARIANT v;
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(text.c_str());
        HRESULT hr = put(name, v);
        SysFreeString(v.bstrVal);
        return hr;
    }
    HRESULT putBool(const wchar_t* name, bool value) const {
        VARIANT v;
        v.vt = VT_BOOL;
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return put(name, v);
    }
    // A property or a method without arguments, as a number (-999 on failure).
    long number(const wchar_t* name) const {
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none{};
        if (FAILED(d_->Invoke(id(name), IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none,
                              &result, nullptr, nullptr)) ||
            FAILED(VariantChangeType(&result, &result, 0, VT_I4)))
            return -999;
        return result.lVal;
    }
    std::wstring text(const wchar_t* name) const {
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none{};
        std::wstring out = L"<failed>";
        if (SUCCEEDED(d_->Invoke(id(name), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result,
                                 nullptr, nullptr)) &&
            SUCCEEDED(VariantChangeType(&result, &result, 0, VT_BSTR)))
            out = result.bstrVal ? result.bstrVal : L"";
        VariantClear(&result);
        return out;
    }
    HRESULT call(const wchar_t* name, long arg = LONG_MIN) const {
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = arg;
        DISPPARAMS params{&v, nullptr, arg == LONG_MIN ? 0u : 1u, 0};
        return d_->Invoke(id(name), IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                          nullptr);
    }

private:
    IDispatch* d_;
};

}  // namespace host
