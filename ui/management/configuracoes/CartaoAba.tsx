import type { ReactNode } from 'react';
import { Alerta } from '../kit';

/** A settings tab's card: its heading, then the save error, the success note and the read-only note. */
export function CartaoAba({
  titulo,
  erro,
  sucesso,
  podeEditar,
  somenteLeitura,
  children,
}: {
  titulo: string;
  erro: string | null;
  sucesso: string | null;
  podeEditar: boolean;
  somenteLeitura: string;
  children: ReactNode;
}) {
  return (
    <section aria-label={titulo} className="flex flex-col gap-4 rounded-lg border border-borda bg-superficie p-5">
      <h2 className="text-base font-semibold text-texto">{titulo}</h2>
      {erro && <Alerta tom="erro">{erro}</Alerta>}
      {sucesso && <Alerta tom="ok">{sucesso}</Alerta>}
      {!podeEditar && <Alerta>{somenteLeitura}</Alerta>}
      {children}
    </section>
  );
}
