// The identifiers of the services library: its classes, interfaces, type
// library and AppID.
#pragma once

#include "platform/com/Com.h"

namespace Vlmsvc {

extern const CLSID CLSID_VLHighScoreService;
extern const CLSID CLSID_VLHighScores;
extern const CLSID CLSID_VLHighScore;
extern const CLSID CLSID_VLUserContentService;
extern const CLSID CLSID_VLUserContent;
extern const CLSID CLSID_VLUserContentItem;

extern const IID IID_IVLHighScoreService;
extern const IID IID_IVLHighScores;
extern const IID IID_IVLHighScoreItem;
extern const IID IID_IVLUserContentService;
extern const IID IID_IVLUserContent;
extern const IID IID_IVLUserContentItem;

extern const GUID LIBID_VelmoraGamesServicesLib;
extern const GUID APPID_VelmoraGamesServices;

// The type library's version; IDispatch asks for 1.0, which any 1.x satisfies.
constexpr WORD kTypeLibMajor = 1;
constexpr WORD kTypeLibMinor = 4;

}  // namespace Vlmsvc
