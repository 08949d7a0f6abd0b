import { format, formatDistanceStrict, isValid, parseISO } from 'date-fns';
import { ptBR } from 'date-fns/locale';

/** Reads a date value or ISO-8601 text; a bare date is local midnight. Null when absent or unreadable. */
export function lerData(valor: Date | string | null | undefined): Date | null {
  if (valor === null || valor === undefined || valor === '') return null;
  const data = typeof valor === 'string' ? parseISO(valor) : valor;
  return isValid(data) ? data : null;
}

export function formatarData(valor: Date | string | null | undefined): string {
  const data = lerData(valor);
  return data ? format(data, 'dd/MM/yyyy') : '—';
}

export function formatarDataHora(valor: Date | string | null | undefined): string {
  const data = lerData(valor);
  return data ? format(data, "dd/MM/yyyy 'às' HH:mm") : '—';
}

/** "há 3 dias", "em 2 horas"; days and longer count calendar time, so a summer-time change shifts nothing. */
export function tempoRelativo(valor: Date | string | null | undefined, agora: Date = new Date()): string {
  const data = lerData(valor);
  if (!data) return '—';
  return formatDistanceStrict(data, agora, { locale: ptBR, addSuffix: true, roundingMethod: 'round' });
}

export function hojeIso(): string {
  return diaIsoDaqui(0);
}

export function diaIsoDaqui(dias: number): string {
  const d = new Date();
  d.setDate(d.getDate() + dias);
  return format(d, 'yyyy-MM-dd');
}
