/** "marca modelo", or null so each screen can word the missing device its own way. */
export function linhaAparelho(aparelho: { marca: string; modelo: string } | null | undefined): string | null {
  if (!aparelho) return null;
  return `${aparelho.marca} ${aparelho.modelo}`;
}

export interface MarcaPago {
  texto: 'pago' | 'a receber';
  tom: 'ok' | 'erro';
}

/** Shown beside the value of a delivered order only. */
export function marcaPago(ordem: { status: string; pago: boolean }): MarcaPago | null {
  if (ordem.status !== 'entregue') return null;
  return ordem.pago ? { texto: 'pago', tom: 'ok' } : { texto: 'a receber', tom: 'erro' };
}
