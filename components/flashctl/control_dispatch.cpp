// IDispatch: the control's properties and methods by fixed identifiers, with
// no type library.
#include <ole2.h>
#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "com_guard.h"
#include "control_properties.h"
#include "flash_control.h"
#include "text_util.h"

namespace flashctl {

// The control's methods, by the names and fixed identifiers scripts call
// them with; its properties are in the property table.
enum class DispatchMethod {
    Play,
    Stop,
    Back,
    Forward,
    Rewind,
    StopPlay,
    GotoFrame,
    CurrentFrame,
    IsPlaying,
    PercentLoaded,
    FrameLoaded,
    FlashVersion,
    LoadMovie,
};

// The arguments of one call: positional ones in call order (DISPPARAMS holds
// them last first), converted on request.
class DispatchArgs {
public:
    DispatchArgs(DISPPARAMS* params, UINT* argError) : params_(params), argError_(argError) {}

    UINT count() const { return params_ ? params_->cArgs : 0; }

    // The value of a property put: the argument named DISPID_PROPERTYPUT, or
    // the only one.
    HRESULT putValue(VARTYPE type, Variant& out) const { return convert(0, type, out); }

    // Positional argument i (0 = first).
    HRESULT positional(UINT i, VARTYPE type, Variant& out) const {
        if (i >= count()) return DISP_E_PARAMNOTFOUND;
        return convert(count() - 1 - i, type, out);
    }

    HRESULT text(UINT slot, std::wstring& out) const {
        Variant v;
        HRESULT hr = convert(slot, VT_BSTR, v);
        if (FAILED(hr)) return hr;
        out.assign(v.v.bstrVal ? v.v.bstrVal : L"", v.v.bstrVal ? SysStringLen(v.v.bstrVal) : 0);
        return S_OK;
    }

    // A boolean from a VT_BOOL, a number or a word such as "true".
    HRESULT boolean(UINT slot, bool& out) const {
        Variant v;
        if (SUCCEEDED(convert(slot, VT_BOOL, v))) {
            out = v.v.boolVal != VARIANT_FALSE;
            return S_OK;
        }
        std::wstring t;
        HRESULT hr = text(slot, t);
        if (FAILED(hr)) return hr;
        auto parsed = parseBool(t);
        if (!parsed) return mismatch(slot);
        out = *parsed;
        return S_OK;
    }

    // The argument as a value of the given kind.
    HRESULT value(UINT slot, ValueKind kind, PropertyValue& out) const {
        HRESULT hr = S_OK;
        switch (kind) {
            case ValueKind::Text: {
                std::wstring t;
                hr = text(slot, t);
                out.text = std::move(t);
                break;
            }
            case ValueKind::Boolean: {
                bool b = false;
                hr = boolean(slot, b);
                out.boolean = b;
                break;
            }
            case ValueKind::Integer: {
                LONG n = 0;
                hr = integer(slot, n);
                out.number = int32_t(n);
                break;
            }
        }
        return hr;
    }

    HRESULT integer(UINT slot, LONG& out) const {
        Variant v;
        HRESULT hr = convert(slot, VT_I4, v);
        if (SUCCEEDED(hr)) out = v.v.lVal;
        return hr;
    }

private:
    HRESULT convert(UINT slot, VARTYPE type, Variant& out) const {
        if (slot >= count()) return DISP_E_BADPARAMCOUNT;
        Variant direct;
        HRESULT hr = VariantCopyInd(&direct.v, &params_->rgvarg[slot]);
        if (SUCCEEDED(hr)) hr = VariantChangeType(&out.v, &direct.v, 0, type);
        return FAILED(hr) ? mismatch(slot) : S_OK;
    }

    HRESULT mismatch(UINT slot) const {
        if (argError_) *argError_ = slot;
        return DISP_E_TYPEMISMATCH;
    }

    DISPPARAMS* params_;
    UINT* argError_;
};

namespace {

struct MethodName {
    std::wstring_view name;
    DISPID id;
    DispatchMethod method;
};

constexpr std::array<MethodName, 13> kMethods{{
    {L"Play", 112, DispatchMethod::Play},
    {L"Stop", 113, DispatchMethod::Stop},
    {L"Back", 114, DispatchMethod::Back},
    {L"Forward", 115, DispatchMethod::Forward},
    {L"Rewind", 116, DispatchMethod::Rewind},
    {L"StopPlay", 126, DispatchMethod::StopPlay},
    {L"GotoFrame", 127, DispatchMethod::GotoFrame},
    {L"CurrentFrame", 128, DispatchMethod::CurrentFrame},
    {L"IsPlaying", 129, DispatchMethod::IsPlaying},
    {L"PercentLoaded", 130, DispatchMethod::PercentLoaded},
    {L"FrameLoaded", 131, DispatchMethod::FrameLoaded},
    {L"FlashVersion", 132, DispatchMethod::FlashVersion},
    {L"LoadMovie", 142, DispatchMethod::LoadMovie},
}};

const MethodName* methodWithId(DISPID id) {
    for (const MethodName& m : kMethods)
        if (m.id == id) return &m;
    return nullptr;
}

std::optional<DISPID> memberId(const wchar_t* name) {
    if (!name) return std::nullopt;
    for (const MethodName& m : kMethods)
        if (equalsNoCase(m.name, name)) return m.id;
    if (const ControlProperty* p = propertyNamed(name)) return p->dispatchId;
    return std::nullopt;
}

HRESULT setText(VARIANT* result, std::wstring_view text) {
    if (!result) return S_OK;
    BSTR b = SysAllocStringLen(text.data(), UINT(text.size()));
    if (!b) return E_OUTOFMEMORY;
    result->vt = VT_BSTR;
    result->bstrVal = b;
    return S_OK;
}

HRESULT setBool(VARIANT* result, bool value) {
    if (result) {
        result->vt = VT_BOOL;
        result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}

HRESULT setInt(VARIANT* result, LONG value) {
    if (result) {
        result->vt = VT_I4;
        result->lVal = value;
    }
    return S_OK;
}

}  // namespace

HRESULT FlashControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT FlashControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT FlashControl::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids) return E_POINTER;
    if (count == 0) return E_INVALIDARG;
    HRESULT hr = S_OK;
    ids[0] = memberId(names[0]).value_or(DISPID_UNKNOWN);
    if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    // The members take no named arguments.
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT FlashControl::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO*, UINT* argError) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (result) VariantInit(result);
    return guarded([&] { return invokeMember(id, flags, params, result, argError); });
}

HRESULT FlashControl::invokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   UINT* argError) {
    const DispatchArgs args(params, argError);
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    const bool get = flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD);
    if (const ControlProperty* property = propertyWithId(id)) {
        if (put) return args.count() < 1 ? DISP_E_BADPARAMCOUNT : putProperty(*property, args);
        return get ? getProperty(*property, result) : DISP_E_MEMBERNOTFOUND;
    }
    const MethodName* method = methodWithId(id);
    if (!method || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    return callMethod(method->method, args, result);
}

HRESULT FlashControl::getProperty(const ControlProperty& property, VARIANT* result) {
    const Playback& playback = session_.playback();
    switch (property.role) {
        case PropertyRole::ReadyState:
            return setInt(result, playback.hasMovie() ? 4 : 0);  // 4: complete
        case PropertyRole::TotalFrames:
            return setInt(result, LONG(playback.frameCount()));
        case PropertyRole::FrameNum:
            return setInt(result, LONG(playback.currentFrame()));
        case PropertyRole::Playing:
            return setBool(result, playback.playing());
        case PropertyRole::Setting:
        case PropertyRole::Movie:
            break;
    }
    const PropertyValue value = property.read(session_.settings);
    switch (property.kind) {
        case ValueKind::Boolean:
            return setBool(result, value.boolean);
        case ValueKind::Integer:
            return setInt(result, value.number);
        case ValueKind::Text:
            break;
    }
    return setText(result, value.text);
}

HRESULT FlashControl::putProperty(const ControlProperty& property, const DispatchArgs& args) {
    if (property.role == PropertyRole::ReadyState || property.role == PropertyRole::TotalFrames)
        return DISP_E_MEMBERNOTFOUND;
    PropertyValue value;
    if (HRESULT hr = args.value(0, property.kind, value); FAILED(hr)) return hr;
    if (property.role == PropertyRole::FrameNum) {
        const int32_t frame = value.number;
        return changePlayback([frame](Playback& p) { p.gotoFrame(frame); });
    }
    property.write(session_.settings, value);
    switch (property.role) {
        case PropertyRole::Movie:
            movieChanged();  // always anew, also for the path already shown
            return S_OK;
        case PropertyRole::Playing: {
            const bool play = value.boolean;
            dirty_ = true;
            return changePlayback([play](Playback& p) { play ? p.play() : p.stop(); });
        }
        default:
            settingsChanged();
            return S_OK;
    }
}

template <class F>
HRESULT FlashControl::changePlayback(F&& change) {
    session_.change([&](Playback& p) { return change(p), true; });
    window_.stateChanged();
    return S_OK;
}

HRESULT FlashControl::callMethod(DispatchMethod method, const DispatchArgs& args, VARIANT* result) {
    const Playback& playback = session_.playback();
    switch (method) {
        case DispatchMethod::Play:
            return changePlayback([](Playback& p) { p.play(); });
        case DispatchMethod::Stop:
        case DispatchMethod::StopPlay:
            return changePlayback([](Playback& p) { p.stop(); });
        case DispatchMethod::Back:
            return changePlayback([](Playback& p) { p.back(); });
        case DispatchMethod::Forward:
            return changePlayback([](Playback& p) { p.forward(); });
        case DispatchMethod::Rewind:
            return changePlayback([](Playback& p) { p.rewind(); });
        case DispatchMethod::GotoFrame: {
            Variant frame;
            if (HRESULT hr = args.positional(0, VT_I4, frame); FAILED(hr)) return hr;
            const LONG n = frame.v.lVal;
            return changePlayback([n](Playback& p) { p.gotoFrame(n); });
        }
        case DispatchMethod::CurrentFrame:
            return setInt(result, LONG(playback.currentFrame()));
        case DispatchMethod::IsPlaying:
            return setBool(result, playback.playing());
        case DispatchMethod::PercentLoaded:
            return setInt(result, playback.hasMovie() ? 100 : 0);
        case DispatchMethod::FrameLoaded: {
            Variant frame;
            if (HRESULT hr = args.positional(0, VT_I4, frame); FAILED(hr)) return hr;
            return setBool(result,
                           frame.v.lVal >= 0 && ULONG(frame.v.lVal) < playback.frameCount());
        }
        case DispatchMethod::FlashVersion:
            return setInt(result, 0x00090000);
        case DispatchMethod::LoadMovie: {
            // Only level 0, the movie itself: there are no layers above it.
            Variant layer, url;
            if (HRESULT hr = args.positional(0, VT_I4, layer); FAILED(hr)) return hr;
            if (HRESULT hr = args.positional(1, VT_BSTR, url); FAILED(hr)) return hr;
            if (layer.v.lVal != 0) return E_INVALIDARG;
            session_.settings.movie =
                url.v.bstrVal ? std::wstring(url.v.bstrVal, SysStringLen(url.v.bstrVal)) : L"";
            movieChanged();
            return S_OK;
        }
    }
    return DISP_E_MEMBERNOTFOUND;
}

}  // namespace flashctl
