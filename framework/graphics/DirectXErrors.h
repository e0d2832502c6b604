// Result codes of the display and sound interfaces, and their names.
//
// The display, the 3D renderer and the sound layer report failures with these
// 32-bit result codes (negative: failure); their error texts name the code
// with DirectXErrorName.  Codes of the display and the 3D renderer share one
// facility (0x876), sound has its own (0x878); a few are the general result
// codes of the component model.
#pragma once

#include <cstdint>
#include <string>

namespace Zuvi {

using DXResult = int32_t;

// The codes are written unsigned because their top bit is set, and the cast to the signed type
// makes them negative: 0x80004005 becomes -2147467259.
constexpr DXResult DXResultCode(uint32_t value) { return DXResult(value); }
// Puts the code in the low 16 bits, so it must stay below 65536 or it would change the facility.
// The codes are given in decimal, while dumps often show hexadecimal: 450 is 0x1C2, so
// DisplayResult(450) is 0x887601C2.
constexpr DXResult DisplayResult(uint32_t code) { return DXResultCode(0x88760000u | code); }
// The different upper half keeps equal numbers apart: 150 is 0x88780096 here but 0x88760096 from
// DisplayResult, so DSERR_BUFFERLOST and DDERR_INVALIDRECT do not collide.
constexpr DXResult SoundResult(uint32_t code) { return DXResultCode(0x88780000u | code); }

// The three success names are the same zero, so the value alone does not tell which interface
// succeeded. Failure is told by the sign, which is why callers can test for >= 0 instead of
// comparing with one of these.
constexpr DXResult DD_OK = 0;
constexpr DXResult D3D_OK = 0;
constexpr DXResult DS_OK = 0;

// Display.
constexpr DXResult DDERR_UNSUPPORTED = DXResultCode(0x80004001u);
// Equal to DSERR_GENERIC. Two names with one value cannot both be case labels of the same switch,
// and a comparison with one also matches the other.
constexpr DXResult DDERR_GENERIC = DXResultCode(0x80004005u);
// Has no twin among the sound names: DSERR_UNINITIALIZED is SoundResult(170), so a test for one
// does not catch the other.
constexpr DXResult DDERR_NOTINITIALIZED = DXResultCode(0x800401F0u);
// Shares its value with DSERR_OUTOFMEMORY, but not with DDERR_OUTOFVIDEOMEMORY, which is a display
// code of its own. Code that handles both shortages has to test both.
constexpr DXResult DDERR_OUTOFMEMORY = DXResultCode(0x8007000Eu);
// The low half, 0x57, is 87, the system's own error number for an invalid parameter, carried in
// the general facility 7.
constexpr DXResult DDERR_INVALIDPARAMS = DXResultCode(0x80070057u);
// From here to the end of the display codes the numbers rise strictly, which makes a duplicate
// easy to spot when a code is added. The sound layer has a separate value for the same condition,
// 0x88780082 against 0x88760005 here.
constexpr DXResult DDERR_ALREADYINITIALIZED = DisplayResult(5);
constexpr DXResult DDERR_CANNOTATTACHSURFACE = DisplayResult(10);
constexpr DXResult DDERR_CANNOTDETACHSURFACE = DisplayResult(20);
constexpr DXResult DDERR_CURRENTLYNOTAVAIL = DisplayResult(40);
constexpr DXResult DDERR_EXCEPTION = DisplayResult(55);
constexpr DXResult DDERR_HEIGHTALIGN = DisplayResult(90);
constexpr DXResult DDERR_INCOMPATIBLEPRIMARY = DisplayResult(95);
constexpr DXResult DDERR_INVALIDCAPS = DisplayResult(100);
constexpr DXResult DDERR_INVALIDCLIPLIST = DisplayResult(110);
constexpr DXResult DDERR_INVALIDMODE = DisplayResult(120);
constexpr DXResult DDERR_INVALIDOBJECT = DisplayResult(130);
constexpr DXResult DDERR_INVALIDPIXELFORMAT = DisplayResult(145);
constexpr DXResult DDERR_INVALIDRECT = DisplayResult(150);
constexpr DXResult DDERR_LOCKEDSURFACES = DisplayResult(160);
constexpr DXResult DDERR_NO3D = DisplayResult(170);
constexpr DXResult DDERR_NOALPHAHW = DisplayResult(180);
constexpr DXResult DDERR_NOSTEREOHARDWARE = DisplayResult(181);
constexpr DXResult DDERR_NOSURFACELEFT = DisplayResult(182);
constexpr DXResult DDERR_NOCLIPLIST = DisplayResult(205);
constexpr DXResult DDERR_NOCOLORCONVHW = DisplayResult(210);
constexpr DXResult DDERR_NOCOOPERATIVELEVELSET = DisplayResult(212);
constexpr DXResult DDERR_NOCOLORKEY = DisplayResult(215);
constexpr DXResult DDERR_NOCOLORKEYHW = DisplayResult(220);
constexpr DXResult DDERR_NODIRECTDRAWSUPPORT = DisplayResult(222);
constexpr DXResult DDERR_NOEXCLUSIVEMODE = DisplayResult(225);
constexpr DXResult DDERR_NOFLIPHW = DisplayResult(230);
constexpr DXResult DDERR_NOGDI = DisplayResult(240);
constexpr DXResult DDERR_NOMIRRORHW = DisplayResult(250);
constexpr DXResult DDERR_NOTFOUND = DisplayResult(255);
// 260 is 0x104, the first code in this list that needs more than one byte. Taking the number back
// out of a result needs the mask 0xFFFF; with 0xFF this one would come out as 4.
constexpr DXResult DDERR_NOOVERLAYHW = DisplayResult(260);
constexpr DXResult DDERR_OVERLAPPINGRECTS = DisplayResult(270);
constexpr DXResult DDERR_NORASTEROPHW = DisplayResult(280);
constexpr DXResult DDERR_NOROTATIONHW = DisplayResult(290);
constexpr DXResult DDERR_NOSTRETCHHW = DisplayResult(310);
constexpr DXResult DDERR_NOT4BITCOLOR = DisplayResult(316);
constexpr DXResult DDERR_NOT4BITCOLORINDEX = DisplayResult(317);
constexpr DXResult DDERR_NOT8BITCOLOR = DisplayResult(320);
constexpr DXResult DDERR_NOTEXTUREHW = DisplayResult(330);
constexpr DXResult DDERR_NOVSYNCHW = DisplayResult(335);
constexpr DXResult DDERR_NOZBUFFERHW = DisplayResult(340);
constexpr DXResult DDERR_NOZOVERLAYHW = DisplayResult(350);
constexpr DXResult DDERR_OUTOFCAPS = DisplayResult(360);
// 380 is 0x17C, so the result is 0x8876017C, unrelated in value to the general 0x8007000E of
// DDERR_OUTOFMEMORY.
constexpr DXResult DDERR_OUTOFVIDEOMEMORY = DisplayResult(380);
constexpr DXResult DDERR_OVERLAYCANTCLIP = DisplayResult(382);
constexpr DXResult DDERR_OVERLAYCOLORKEYONLYONEACTIVE = DisplayResult(384);
constexpr DXResult DDERR_PALETTEBUSY = DisplayResult(387);
constexpr DXResult DDERR_COLORKEYNOTSET = DisplayResult(400);
constexpr DXResult DDERR_SURFACEALREADYATTACHED = DisplayResult(410);
constexpr DXResult DDERR_SURFACEALREADYDEPENDENT = DisplayResult(420);
constexpr DXResult DDERR_SURFACEBUSY = DisplayResult(430);
constexpr DXResult DDERR_CANTLOCKSURFACE = DisplayResult(435);
constexpr DXResult DDERR_SURFACEISOBSCURED = DisplayResult(440);
// As a signed number this is -2005532222, the form in which it appears when a result is logged in
// decimal. The surface has to be restored and its contents drawn again before it is of use.
constexpr DXResult DDERR_SURFACELOST = DisplayResult(450);
constexpr DXResult DDERR_SURFACENOTATTACHED = DisplayResult(460);
constexpr DXResult DDERR_TOOBIGHEIGHT = DisplayResult(470);
constexpr DXResult DDERR_TOOBIGSIZE = DisplayResult(480);
constexpr DXResult DDERR_TOOBIGWIDTH = DisplayResult(490);
constexpr DXResult DDERR_UNSUPPORTEDFORMAT = DisplayResult(510);
constexpr DXResult DDERR_UNSUPPORTEDMASK = DisplayResult(520);
constexpr DXResult DDERR_INVALIDSTREAM = DisplayResult(521);
constexpr DXResult DDERR_VERTICALBLANKINPROGRESS = DisplayResult(537);
// A passing state rather than a lasting fault: the same call can succeed a little later. Its sign
// is negative all the same, so a plain failure test does not tell it from the others.
constexpr DXResult DDERR_WASSTILLDRAWING = DisplayResult(540);
constexpr DXResult DDERR_XALIGN = DisplayResult(560);
constexpr DXResult DDERR_INVALIDDIRECTDRAWGUID = DisplayResult(561);
constexpr DXResult DDERR_DIRECTDRAWALREADYCREATED = DisplayResult(562);
constexpr DXResult DDERR_NODIRECTDRAWHW = DisplayResult(563);
constexpr DXResult DDERR_PRIMARYSURFACEALREADYEXISTS = DisplayResult(564);
constexpr DXResult DDERR_NOEMULATION = DisplayResult(565);
constexpr DXResult DDERR_REGIONTOOSMALL = DisplayResult(566);
constexpr DXResult DDERR_CLIPPERISUSINGHWND = DisplayResult(567);
constexpr DXResult DDERR_NOCLIPPERATTACHED = DisplayResult(568);
constexpr DXResult DDERR_NOHWND = DisplayResult(569);
constexpr DXResult DDERR_HWNDSUBCLASSED = DisplayResult(570);
constexpr DXResult DDERR_HWNDALREADYSET = DisplayResult(571);
constexpr DXResult DDERR_NOPALETTEATTACHED = DisplayResult(572);
constexpr DXResult DDERR_NOPALETTEHW = DisplayResult(573);
constexpr DXResult DDERR_BLTFASTCANTCLIP = DisplayResult(574);
constexpr DXResult DDERR_NOBLTHW = DisplayResult(575);
constexpr DXResult DDERR_NODDROPSHW = DisplayResult(576);
constexpr DXResult DDERR_OVERLAYNOTVISIBLE = DisplayResult(577);
// The numbers have gaps: 578 is passed over here. The low half therefore cannot serve as a dense
// index into a list of names.
constexpr DXResult DDERR_INVALIDPOSITION = DisplayResult(579);
constexpr DXResult DDERR_NOTAOVERLAYSURFACE = DisplayResult(580);
constexpr DXResult DDERR_EXCLUSIVEMODEALREADYSET = DisplayResult(581);
constexpr DXResult DDERR_NOTFLIPPABLE = DisplayResult(582);
constexpr DXResult DDERR_CANTDUPLICATE = DisplayResult(583);
constexpr DXResult DDERR_NOTLOCKED = DisplayResult(584);
constexpr DXResult DDERR_CANTCREATEDC = DisplayResult(585);
constexpr DXResult DDERR_NODC = DisplayResult(586);
constexpr DXResult DDERR_WRONGMODE = DisplayResult(587);
constexpr DXResult DDERR_IMPLICITLYCREATED = DisplayResult(588);
constexpr DXResult DDERR_NOTPALETTIZED = DisplayResult(589);
constexpr DXResult DDERR_UNSUPPORTEDMODE = DisplayResult(590);
constexpr DXResult DDERR_NOMIPMAPHW = DisplayResult(591);
constexpr DXResult DDERR_INVALIDSURFACETYPE = DisplayResult(592);
constexpr DXResult DDERR_NOOPTIMIZEHW = DisplayResult(600);
constexpr DXResult DDERR_NOTLOADED = DisplayResult(601);
constexpr DXResult DDERR_NOFOCUSWINDOW = DisplayResult(602);
constexpr DXResult DDERR_DCALREADYCREATED = DisplayResult(620);
constexpr DXResult DDERR_NONONLOCALVIDMEM = DisplayResult(630);
constexpr DXResult DDERR_CANTPAGELOCK = DisplayResult(640);
constexpr DXResult DDERR_CANTPAGEUNLOCK = DisplayResult(660);
constexpr DXResult DDERR_NOTPAGELOCKED = DisplayResult(680);
constexpr DXResult DDERR_MOREDATA = DisplayResult(690);
constexpr DXResult DDERR_EXPIRED = DisplayResult(691);
constexpr DXResult DDERR_VIDEONOTACTIVE = DisplayResult(695);
// The display codes end below 700 and those named for the 3D renderer begin at 700, so within the
// shared facility the number tells the two groups apart.
constexpr DXResult DDERR_DEVICEDOESNTOWNSURFACE = DisplayResult(699);

// 3D renderer.
constexpr DXResult D3DERR_BADMAJORVERSION = DisplayResult(700);
constexpr DXResult D3DERR_BADMINORVERSION = DisplayResult(701);
constexpr DXResult D3DERR_INVALID_DEVICE = DisplayResult(705);
constexpr DXResult D3DERR_INITFAILED = DisplayResult(706);
constexpr DXResult D3DERR_DEVICEAGGREGATED = DisplayResult(707);
constexpr DXResult D3DERR_TEXTURE_NO_SUPPORT = DisplayResult(720);
constexpr DXResult D3DERR_TEXTURE_CREATE_FAILED = DisplayResult(721);
constexpr DXResult D3DERR_TEXTURE_DESTROY_FAILED = DisplayResult(722);
constexpr DXResult D3DERR_TEXTURE_LOCK_FAILED = DisplayResult(723);
constexpr DXResult D3DERR_TEXTURE_UNLOCK_FAILED = DisplayResult(724);
constexpr DXResult D3DERR_TEXTURE_LOAD_FAILED = DisplayResult(725);
constexpr DXResult D3DERR_TEXTURE_SWAP_FAILED = DisplayResult(726);
constexpr DXResult D3DERR_TEXTURE_LOCKED = DisplayResult(727);
constexpr DXResult D3DERR_TEXTURE_NOT_LOCKED = DisplayResult(728);
constexpr DXResult D3DERR_TEXTURE_GETSURF_FAILED = DisplayResult(729);
constexpr DXResult D3DERR_MATRIX_CREATE_FAILED = DisplayResult(730);
constexpr DXResult D3DERR_MATRIX_DESTROY_FAILED = DisplayResult(731);
constexpr DXResult D3DERR_MATRIX_SETDATA_FAILED = DisplayResult(732);
constexpr DXResult D3DERR_MATRIX_GETDATA_FAILED = DisplayResult(733);
constexpr DXResult D3DERR_SETVIEWPORTDATA_FAILED = DisplayResult(734);
constexpr DXResult D3DERR_INVALIDCURRENTVIEWPORT = DisplayResult(735);
constexpr DXResult D3DERR_INVALIDPRIMITIVETYPE = DisplayResult(736);
constexpr DXResult D3DERR_INVALIDVERTEXTYPE = DisplayResult(737);
constexpr DXResult D3DERR_TEXTURE_BADSIZE = DisplayResult(738);
constexpr DXResult D3DERR_INVALIDRAMPTEXTURE = DisplayResult(739);
constexpr DXResult D3DERR_MATERIAL_CREATE_FAILED = DisplayResult(740);
constexpr DXResult D3DERR_MATERIAL_DESTROY_FAILED = DisplayResult(741);
constexpr DXResult D3DERR_MATERIAL_SETDATA_FAILED = DisplayResult(742);
constexpr DXResult D3DERR_MATERIAL_GETDATA_FAILED = DisplayResult(743);
constexpr DXResult D3DERR_INVALIDPALETTE = DisplayResult(744);
constexpr DXResult D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY = DisplayResult(745);
constexpr DXResult D3DERR_ZBUFF_NEEDS_VIDEOMEMORY = DisplayResult(746);
constexpr DXResult D3DERR_SURFACENOTINVIDMEM = DisplayResult(747);
constexpr DXResult D3DERR_LIGHT_SET_FAILED = DisplayResult(750);
constexpr DXResult D3DERR_LIGHTHASVIEWPORT = DisplayResult(751);
constexpr DXResult D3DERR_LIGHTNOTINTHISVIEWPORT = DisplayResult(752);
constexpr DXResult D3DERR_SCENE_IN_SCENE = DisplayResult(760);
constexpr DXResult D3DERR_SCENE_NOT_IN_SCENE = DisplayResult(761);
constexpr DXResult D3DERR_SCENE_BEGIN_FAILED = DisplayResult(762);
constexpr DXResult D3DERR_SCENE_END_FAILED = DisplayResult(763);
constexpr DXResult D3DERR_INBEGIN = DisplayResult(770);
constexpr DXResult D3DERR_NOTINBEGIN = DisplayResult(771);
constexpr DXResult D3DERR_NOVIEWPORTS = DisplayResult(772);
constexpr DXResult D3DERR_VIEWPORTDATANOTSET = DisplayResult(773);
constexpr DXResult D3DERR_VIEWPORTHASNODEVICE = DisplayResult(774);
constexpr DXResult D3DERR_NOCURRENTVIEWPORT = DisplayResult(775);
// The numbers jump from 775 to 2048, which is 0x800, giving 0x88760800. They still fit the low 16
// bits, so the facility is untouched.
constexpr DXResult D3DERR_INVALIDVERTEXFORMAT = DisplayResult(2048);
constexpr DXResult D3DERR_COLORKEYATTACHED = DisplayResult(2050);
constexpr DXResult D3DERR_VERTEXBUFFEROPTIMIZED = DisplayResult(2060);
constexpr DXResult D3DERR_VBUF_CREATE_FAILED = DisplayResult(2061);
constexpr DXResult D3DERR_VERTEXBUFFERLOCKED = DisplayResult(2062);
constexpr DXResult D3DERR_VERTEXBUFFERUNLOCKFAILED = DisplayResult(2063);
constexpr DXResult D3DERR_ZBUFFER_NOTPRESENT = DisplayResult(2070);
constexpr DXResult D3DERR_STENCILBUFFER_NOTPRESENT = DisplayResult(2071);
constexpr DXResult D3DERR_WRONGTEXTUREFORMAT = DisplayResult(2072);
constexpr DXResult D3DERR_UNSUPPORTEDCOLOROPERATION = DisplayResult(2073);
constexpr DXResult D3DERR_UNSUPPORTEDCOLORARG = DisplayResult(2074);
constexpr DXResult D3DERR_UNSUPPORTEDALPHAOPERATION = DisplayResult(2075);
constexpr DXResult D3DERR_UNSUPPORTEDALPHAARG = DisplayResult(2076);
constexpr DXResult D3DERR_TOOMANYOPERATIONS = DisplayResult(2077);
constexpr DXResult D3DERR_CONFLICTINGTEXTUREFILTER = DisplayResult(2078);
constexpr DXResult D3DERR_UNSUPPORTEDFACTORVALUE = DisplayResult(2079);
// 2080 is left out before this code, as 2085 is further down; a neighbour's value cannot be had by
// counting on from the previous name.
constexpr DXResult D3DERR_CONFLICTINGRENDERSTATE = DisplayResult(2081);
constexpr DXResult D3DERR_UNSUPPORTEDTEXTUREFILTER = DisplayResult(2082);
constexpr DXResult D3DERR_TOOMANYPRIMITIVES = DisplayResult(2083);
constexpr DXResult D3DERR_INVALIDMATRIX = DisplayResult(2084);
constexpr DXResult D3DERR_CONFLICTINGTEXTUREPALETTE = DisplayResult(2086);
constexpr DXResult D3DERR_INVALIDSTATEBLOCK = DisplayResult(2100);
constexpr DXResult D3DERR_INBEGINSTATEBLOCK = DisplayResult(2101);
// The highest number in the shared facility: 2102 is 0x836, so the result is 0x88760836.
constexpr DXResult D3DERR_NOTINBEGINSTATEBLOCK = DisplayResult(2102);

// Sound.
constexpr DXResult DSERR_NOINTERFACE = DXResultCode(0x80004002u);
// Equal to DDERR_UNSUPPORTED. The general codes carry no mark of the interface that returned them,
// so a caller that needs the source must remember which call it made.
constexpr DXResult DSERR_UNSUPPORTED = DXResultCode(0x80004001u);
constexpr DXResult DSERR_GENERIC = DXResultCode(0x80004005u);
constexpr DXResult DSERR_OUTOFMEMORY = DXResultCode(0x8007000Eu);
// The same value as DDERR_INVALIDPARAMS, although the sound name is in the singular.
constexpr DXResult DSERR_INVALIDPARAM = DXResultCode(0x80070057u);
// A general code as well, but with no counterpart of equal value among the display and 3D names
// above.
constexpr DXResult DSERR_NOAGGREGATION = DXResultCode(0x80040110u);
// The sound layer's own facility starts here, again with rising numbers: 10 gives 0x8878000A,
// while DDERR_CANNOTATTACHSURFACE with the same number is 0x8876000A.
constexpr DXResult DSERR_ALLOCATED = SoundResult(10);
constexpr DXResult DSERR_CONTROLUNAVAIL = SoundResult(30);
constexpr DXResult DSERR_INVALIDCALL = SoundResult(50);
constexpr DXResult DSERR_PRIOLEVELNEEDED = SoundResult(70);
constexpr DXResult DSERR_BADFORMAT = SoundResult(100);
constexpr DXResult DSERR_NODRIVER = SoundResult(120);
// Number 130 is DDERR_INVALIDOBJECT in the display facility, so the whole result has to be
// compared and not just its low half.
constexpr DXResult DSERR_ALREADYINITIALIZED = SoundResult(130);
constexpr DXResult DSERR_BUFFERLOST = SoundResult(150);
constexpr DXResult DSERR_OTHERAPPHASPRIO = SoundResult(160);
constexpr DXResult DSERR_UNINITIALIZED = SoundResult(170);

// The name of a known code ("DDERR_SURFACELOST"); any other code as
// lower-case hexadecimal without prefix ("12345").  Where names share a
// value, one fixed name is given.
std::string DirectXErrorName(DXResult code);

// The known codes and their names, for callers that list them.
struct DirectXErrorEntry {
  // Not a unique key by nature, since DDERR_GENERIC and DSERR_GENERIC, for one, are equal.
  DXResult code;
  // A plain pointer that the entry does not free; copying an entry copies the pointer and not the
  // text.
  const char* name;
};
// The entries are const, so callers can read them but not change them. The length travels through
// count because the returned pointer carries none.
const DirectXErrorEntry* DirectXErrorTable(size_t* count);

}  // namespace Zuvi
