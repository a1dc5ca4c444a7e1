// The Windows Imaging Component's calls, in standard types.
#include "platform/win32/windows/ImagingBridge.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <objbase.h>
#include <wincodec.h>

#include <utility>

namespace {

// Releases a COM interface when it goes out of scope.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    // A copy would hold the same pointer without a reference of its own, and the two destructors
    // would release it twice.
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef()
    {
        if (m_Ptr)
            m_Ptr->Release();
    }
    // The slot for a call that stores a new reference, which this object then owns. It does not
    // release a pointer already held, so pass it only while the object is still empty.
    T** Out() { return &m_Ptr; }
    T* operator->() const { return m_Ptr; }
    T* Get() const { return m_Ptr; }

private:
    T* m_Ptr = nullptr;
};

// COM for the calling thread for as long as it lives. A thread that already
// has COM in another apartment model keeps it: WIC's objects work in either.
class ComScope {
public:
    ComScope()
    {
        const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        // S_FALSE, COM already set up on this thread in the same model, counts as success too and
        // needs its own CoUninitialize. RPC_E_CHANGED_MODE leaves COM usable but added nothing to
        // undo, so m_Owned stays false.
        m_Owned = SUCCEEDED(hr);
        m_Usable = m_Owned || hr == RPC_E_CHANGED_MODE;
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (m_Owned)
            ::CoUninitialize();
    }
    bool Usable() const { return m_Usable; }

private:
    bool m_Owned = false;
    bool m_Usable = false;
};

// Everything is released before the scope ends COM.
bool Decode(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, std::uint64_t maxPixels,
            std::uint32_t& width, std::uint32_t& height, std::vector<std::uint32_t>& bgra)
{
    ComRef<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(factory.Out()))))
        return false;
    ComRef<IWICStream> stream;
    // The stream reads the caller's bytes in place, so data must stay valid until Decode returns.
    // The cast to DWORD loses nothing, because DecodeJpegFrame refuses a size above MAXDWORD.
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))))
        return false;
    ComRef<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out())))
        return false;
    GUID container{};
    // WIC picks the decoder from the content, so a PNG, say, would get this far and is turned away
    // here.
    if (FAILED(decoder->GetContainerFormat(&container)) || !IsEqualGUID(container, GUID_ContainerFormatJpeg))
        return false;
    ComRef<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.Out())))
        return false;
    UINT w = 0, h = 0;
    // One factor is widened before the multiplication: 65536 by 65536 would wrap to 0 in 32 bits
    // and pass the pixel limit.
    if (FAILED(frame->GetSize(&w, &h)) || w == 0 || h == 0 || w > maxSide || h > maxSide ||
        static_cast<std::uint64_t>(w) * h > maxPixels)
        return false;
    ComRef<IWICBitmapSource> converted;
    if (FAILED(::WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(), converted.Out())))
        return false;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    // Rows are packed without padding, four bytes a pixel: a picture 3 pixels wide has a stride of
    // 12.
    const UINT stride = w * 4;
    if (FAILED(converted->CopyPixels(nullptr, stride, stride * h, reinterpret_cast<BYTE*>(pixels.data()))))
        return false;
    // The outputs are set only once every step has succeeded, so a failure leaves the caller's
    // values as they were.
    width = w;
    height = h;
    bgra = std::move(pixels);
    return true;
}

} // namespace

namespace Bridge {

bool DecodeJpegFrame(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, std::uint64_t maxPixels,
                     std::uint32_t& width, std::uint32_t& height, std::vector<std::uint32_t>& bgra)
{
    if (!data || size == 0 || size > MAXDWORD)
        return false;
    const ComScope com;
    return com.Usable() && Decode(data, size, maxSide, maxPixels, width, height, bgra);
}

} // namespace Bridge
