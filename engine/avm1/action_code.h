// Action codes of SWF 3 to 8. Codes from 0x80 up carry a 16-bit length and a
// payload.
#pragma once

#include <cstdint>

namespace avm1 {

enum class Op : uint8_t {
    End = 0x00,
    // SWF 3
    NextFrame = 0x04,
    PreviousFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    ToggleQuality = 0x08,
    StopSounds = 0x09,
    GotoFrame = 0x81,
    GetUrl = 0x83,
    WaitForFrame = 0x8A,
    SetTarget = 0x8B,
    GoToLabel = 0x8C,
    // SWF 4
    Add = 0x0A,
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    Equals = 0x0E,
    Less = 0x0F,
    And = 0x10,
    Or = 0x11,
    Not = 0x12,
    StringEquals = 0x13,
    StringLength = 0x14,
    StringExtract = 0x15,
    Pop = 0x17,
    ToInteger = 0x18,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    SetTarget2 = 0x20,
    StringAdd = 0x21,
    GetProperty = 0x22,
    SetProperty = 0x23,
    CloneSprite = 0x24,
    RemoveSprite = 0x25,
    Trace = 0x26,
    StartDrag = 0x27,
    EndDrag = 0x28,
    StringLess = 0x29,
    RandomNumber = 0x30,
    MbStringLength = 0x31,
    CharToAscii = 0x32,
    AsciiToChar = 0x33,
    GetTime = 0x34,
    MbStringExtract = 0x35,
    MbCharToAscii = 0x36,
    MbAsciiToChar = 0x37,
    Push = 0x96,
    Jump = 0x99,
    GetUrl2 = 0x9A,
    If = 0x9D,
    Call = 0x9E,
    GotoFrame2 = 0x9F,
    WaitForFrame2 = 0x8D,
    // SWF 5
    Delete = 0x3A,
    Delete2 = 0x3B,
    DefineLocal = 0x3C,
    CallFunction = 0x3D,
    Return = 0x3E,
    Modulo = 0x3F,
    NewObject = 0x40,
    DefineLocal2 = 0x41,
    InitArray = 0x42,
    InitObject = 0x43,
    TypeOf = 0x44,
    TargetPath = 0x45,
    Enumerate = 0x46,
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    ToNumber = 0x4A,
    ToString = 0x4B,
    PushDuplicate = 0x4C,
    StackSwap = 0x4D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    Decrement = 0x51,
    CallMethod = 0x52,
    NewMethod = 0x53,
    BitAnd = 0x60,
    BitOr = 0x61,
    BitXor = 0x62,
    BitLShift = 0x63,
    BitRShift = 0x64,
    BitURShift = 0x65,
    ConstantPool = 0x88,
    DefineFunction = 0x9B,
    With = 0x94,
    StoreRegister = 0x87,
    // SWF 6
    InstanceOf = 0x54,
    Enumerate2 = 0x55,
    StrictEquals = 0x66,
    Greater = 0x67,
    StringGreater = 0x68,
    // SWF 7
    Extends = 0x69,
    CastOp = 0x2B,
    ImplementsOp = 0x2C,
    Throw = 0x2A,
    Try = 0x8F,
    DefineFunction2 = 0x8E,
};

// DefineFunction2's flags, read as one little-endian word.
namespace function_flag {
constexpr uint16_t kPreloadThis = 0x0001;
constexpr uint16_t kSuppressThis = 0x0002;
constexpr uint16_t kPreloadArguments = 0x0004;
constexpr uint16_t kSuppressArguments = 0x0008;
constexpr uint16_t kPreloadSuper = 0x0010;
constexpr uint16_t kSuppressSuper = 0x0020;
constexpr uint16_t kPreloadRoot = 0x0040;
constexpr uint16_t kPreloadParent = 0x0080;
constexpr uint16_t kPreloadGlobal = 0x0100;
}  // namespace function_flag

}  // namespace avm1
