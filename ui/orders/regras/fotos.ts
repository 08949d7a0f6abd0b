export const LADO_MAXIMO_FOTO = 1600;
export const QUALIDADE_JPEG = 0.82;

/** Size a photo is stored at: only ever reduced, longest side at most 1600 px, whole pixels. */
export function tamanhoDaFoto(largura: number, altura: number): { largura: number; altura: number } {
  const escala = Math.min(1, LADO_MAXIMO_FOTO / Math.max(largura, altura));
  return { largura: Math.max(1, Math.round(largura * escala)), altura: Math.max(1, Math.round(altura * escala)) };
}
