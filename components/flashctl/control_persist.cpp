// Loading and saving the control's settings: the property bag a container
// keeps its design in, and a stream form of our own.
#include <ole2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "com_guard.h"
#include "control_ids.h"
#include "flash_control.h"
#include "settings_stream.h"
#include "text_util.h"

namespace flashctl {
namespace {

// The bag's value as text, or nullopt when the bag does not hold it or it has
// no text form. Booleans are spelled out here rather than by the system's
// conversion, whose words follow the user's language.
std::optional<std::wstring> readText(IPropertyBag* bag, std::wstring_view name, IErrorLog* log) {
    const std::wstring key(name);
    Variant value;
    if (FAILED(bag->Read(key.c_str(), &value.v, log))) {
        // Some bags want to be asked for a type.
        VariantClear(&value.v);
        value.v.vt = VT_BSTR;
        if (FAILED(bag->Read(key.c_str(), &value.v, log))) return std::nullopt;
    }
    if (value.v.vt == VT_BOOL) return value.v.boolVal != VARIANT_FALSE ? L"true" : L"false";
    if (value.v.vt != VT_BSTR && FAILED(VariantChangeType(&value.v, &value.v, 0, VT_BSTR)))
        return std::nullopt;
    return std::wstring(value.v.bstrVal ? value.v.bstrVal : L"",
                        value.v.bstrVal ? SysStringLen(value.v.bstrVal) : 0);
}

HRESULT readExactly(IStream* stream, void* buffer, ULONG size) {
    ULONG got = 0;
    HRESULT hr = stream->Read(buffer, size, &got);
    if (FAILED(hr)) return hr;
    return got == size ? S_OK : STG_E_READFAULT;
}

}  // namespace

HRESULT FlashControl::GetClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = kControlClsid;
    return S_OK;
}

HRESULT FlashControl::InitNew() {
    return guarded([&] {
        session_.settings = ControlSettings{};
        movieChanged();
        dirty_ = false;
        return S_OK;
    });
}

HRESULT FlashControl::Load(IPropertyBag* bag, IErrorLog* log) {
    if (!bag) return E_POINTER;
    return guarded([&] {
        ControlSettings settings;
        for (std::wstring_view name : storedPropertyNames()) {
            // Src is the second name of Movie: it only counts when Movie is empty.
            if (equalsNoCase(name, L"Src") && !settings.movie.empty()) continue;
            if (auto text = readText(bag, name, log)) applyProperty(settings, name, *text);
        }
        session_.settings = std::move(settings);
        movieChanged();
        dirty_ = false;
        return S_OK;
    });
}

HRESULT FlashControl::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (!bag) return E_POINTER;
    return guarded([&] {
        for (const auto& [name, text] : savedProperties(session_.settings)) {
            Variant value;
            value.v.vt = VT_BSTR;
            value.v.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
            if (!value.v.bstrVal) return E_OUTOFMEMORY;
            HRESULT hr = bag->Write(name.c_str(), &value.v);
            if (FAILED(hr)) return hr;
        }
        if (clearDirty) dirty_ = false;
        return S_OK;
    });
}

HRESULT FlashControl::IsDirty() {
    return dirty_ ? S_OK : S_FALSE;
}

HRESULT FlashControl::Load(LPSTREAM stream) {
    if (!stream) return E_POINTER;
    return guarded([&] {
        uint8_t header[kSettingsHeaderSize];
        HRESULT hr = readExactly(stream, header, sizeof(header));
        if (FAILED(hr)) return hr;
        auto size = settingsPayloadSize(header);
        if (!size) return E_FAIL;
        std::vector<uint8_t> payload(*size);
        if (!payload.empty() && FAILED(hr = readExactly(stream, payload.data(), *size))) return hr;
        ControlSettings settings;
        if (!decodeSettingsPayload(payload, settings)) return E_FAIL;
        session_.settings = std::move(settings);
        movieChanged();
        dirty_ = false;
        return S_OK;
    });
}

HRESULT FlashControl::Save(LPSTREAM stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    return guarded([&] {
        const std::vector<uint8_t> bytes = encodeSettings(session_.settings);
        ULONG written = 0;
        HRESULT hr = stream->Write(bytes.data(), ULONG(bytes.size()), &written);
        if (FAILED(hr)) return hr;
        if (written != bytes.size()) return STG_E_MEDIUMFULL;
        if (clearDirty) dirty_ = false;
        return S_OK;
    });
}

HRESULT FlashControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    return guarded([&] {
        size->QuadPart = encodeSettings(session_.settings).size();
        return S_OK;
    });
}

}  // namespace flashctl
