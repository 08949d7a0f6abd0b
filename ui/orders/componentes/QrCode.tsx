import { useEffect, useState } from 'react';
import QRCode from 'qrcode';

/** The tracking link as an SVG QR code; an empty box of the same size while making it or if it fails. */
export function QrCode({ texto, tamanho = 104, rotulo }: { texto: string; tamanho?: number; rotulo: string }) {
  const [svg, setSvg] = useState<string | null>(null);

  useEffect(() => {
    let valido = true;
    setSvg(null);
    QRCode.toString(texto, {
      type: 'svg',
      errorCorrectionLevel: 'M',
      margin: 0,
      color: { dark: '#1a2233', light: '#ffffff' },
    })
      .then((s) => {
        if (valido) setSvg(s);
      })
      .catch(() => {
        if (valido) setSvg(null);
      });
    return () => {
      valido = false;
    };
  }, [texto]);

  const caixa = { width: tamanho, height: tamanho };
  if (!svg) return <div className="bg-white" style={caixa} />;
  // The SVG comes from the QR library (our own text in, markup out), never from outside input.
  const comTamanho = svg.replace('<svg ', `<svg width="${tamanho}" height="${tamanho}" `);
  return (
    <div
      role="img"
      aria-label={rotulo}
      className="bg-white [&>svg]:block"
      style={caixa}
      dangerouslySetInnerHTML={{ __html: comTamanho }}
    />
  );
}
