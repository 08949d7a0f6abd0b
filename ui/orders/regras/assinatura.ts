import { formatarDataHora } from '../../core/datas';

export const LARGURA_PAD = 640;
export const ALTURA_PAD = 200;

/** A pointer position inside the displayed pad (from its top left) on the 640 × 200 drawing surface. */
export function pontoNoPad(
  x: number,
  y: number,
  larguraExibida: number,
  alturaExibida: number,
): { x: number; y: number } {
  return {
    x: larguraExibida > 0 ? (x * LARGURA_PAD) / larguraExibida : 0,
    y: alturaExibida > 0 ? (y * ALTURA_PAD) / alturaExibida : 0,
  };
}

/** "Assinado por Maria em 05/03/2025 às 14:30." — "cliente" when nobody was named. */
export function linhaAssinatura(nome: string | null, em: string | null): string {
  return `Assinado por ${nome || 'cliente'}${em ? ` em ${formatarDataHora(em)}` : ''}.`;
}
