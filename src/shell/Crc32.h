#pragma once
// CRC-32 with the reflected table of polynomial 0xEDB88320 and a chosen initial value,
// without final inversion (the service identity depends on exactly this form).
#include <QByteArray>
#include <QtGlobal>

quint32 Crc32SansInversion(const QByteArray &octets, quint32 valeurInitiale = 0);
