// The error numbers of the services (the type library's ErrorConstants) and
// the texts that go with them in ErrorDescription.
#pragma once

#include <cstdint>

namespace Vlmsvc {

// The values are written out because they belong to the type library: clients compare against the
// numbers, so an existing one must keep its value and a new name must not shift the others.
// Numbers 1 to 10 are the SOAP client's, and 11 to 27 continue with the services' own.
enum ErrorConstants : int32_t {
  ErrNone = 0,
  Err_SOAPCLIENT_INITIALIZE_ERROR = 1,
  Err_SOAPCLIENT_OUTOFMEMORY = 2,
  Err_SOAPCLIENT_GENERATE_ERROR = 3,
  Err_SOAPCLIENT_CONNECT_ERROR = 4,
  Err_SOAPCLIENT_SEND_ERROR = 5,
  Err_SOAPCLIENT_SERVER_ERROR = 6,
  Err_SOAPCLIENT_SOAPFAULT = 7,
  Err_SOAPCLIENT_PARSEFAULT_ERROR = 8,
  Err_SOAPCLIENT_READ_ERROR = 9,
  Err_SOAPCLIENT_PARSE_ERROR = 10,
  ErrBadCertificate = 11,
  ErrBadGame = 12,
  ErrCompanyNotSet = 13,
  ErrGameNotSet = 14,
  ErrBadScore = 15,
  ErrNoResponse = 16,
  ErrUnknown = 17,
  ErrBadNumber = 18,
  ErrNumberNotFound = 19,
  ErrUnableToDownload = 20,
  ErrUnableToCreateFolders = 21,
  ErrUnableToCopyFiles = 22,
  ErrListNotLoaded = 23,
  ErrListEmpty = 24,
  ErrParseError = 25,
  ErrDownloadNotCompletedError = 26,
  ErrBadScoreName = 27,
  // Numbering jumps from 27 to 50 here; the values between are not assigned in this enum.
  ErrGameNotFound = 50,
  ErrBadCredentials = 51,
  ErrBadXml = 52,
};

// The texts of the service's own failures (the SOAP client's are in
// ServiceBase::SetSoapClientError).
namespace ErrorText {
// These are pointers to string literals, which last for the whole program, so a text can be kept
// by pointer without copying. Two texts describe a bad certificate: this one for a blank value,
// the next for a wrong length. RequestCodec likewise accepts exactly 16 bytes.
inline constexpr const char* kCertificateBlank = "certificate cannot be blank";
inline constexpr const char* kCertificateLength = "certificate needs to be sixteen bytes";
inline constexpr const char* kBadGame = "game needs to be greater than zero";
// The smallest count this text allows is 1. The enum has no constant named after the count, so the
// number reported with it cannot be found by name.
inline constexpr const char* kBadCount = "count cannot be less than one";
inline constexpr const char* kCompanyNotSet = "company name needs to be set";
inline constexpr const char* kGameNotSet = "game folder needs to be set";
inline constexpr const char* kBadScore = "score needs to be greater than zero";
inline constexpr const char* kNoResponse = "no response";
inline constexpr const char* kUnknown = "unknown error";
inline constexpr const char* kBadNumber = "number cannot be less than one";
inline constexpr const char* kNumberNotFound = "number was not found in the user content list";
inline constexpr const char* kUnableToDownload = "unable to download content";
inline constexpr const char* kUnableToCreateFolders = "unable to create folders";
inline constexpr const char* kUnableToCopyFiles = "unable to copy content";
// A list that was never loaded and a loaded list without entries are separate cases, each with its
// own number (23 and 24) and text.
inline constexpr const char* kListNotLoaded = "user content list has not been loaded/downloaded";
inline constexpr const char* kListEmpty = "the user content list is empty";
inline constexpr const char* kDownloadNotCompleted = "download not complete (size to small)";
inline constexpr const char* kBadScoreName = "score name cannot be blank";
// Unlike its neighbours this is a printf format, not a finished text: it needs exactly one int
// argument before it can be shown.
inline constexpr const char* kStatusFormat = "error number: %d";
inline constexpr const char* kGameNotFound = "game not found";
inline constexpr const char* kBadCredentials = "credentials not found";
inline constexpr const char* kBadXml = "xml error";
inline constexpr const char* kNotAvailable = "error description not available";
}  // namespace ErrorText

}  // namespace Vlmsvc
