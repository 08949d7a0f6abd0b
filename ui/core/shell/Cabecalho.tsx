import { LogOut, Menu } from 'lucide-react';
import { formatarTelefone, iniciais } from '../formatacao';
import { sessao as store, useSessao } from '../useSessao';

export function Cabecalho({ onAbrirMenu }: { onAbrirMenu: () => void }) {
  const { tenant, usuario } = useSessao();
  return (
    <header className="flex h-14 shrink-0 items-center gap-3 border-b border-borda bg-superficie px-4">
      <button
        type="button"
        aria-label="Abrir o menu"
        onClick={onAbrirMenu}
        className="rounded p-1.5 text-texto-fraco hover:bg-superficie-hover cursor-pointer lg:hidden"
      >
        <Menu aria-hidden className="size-5" />
      </button>
      <div className="min-w-0 flex-1">
        <p className="truncate text-sm font-semibold text-texto" data-teste="loja">
          {tenant?.nome}
        </p>
        {tenant?.telefone && <p className="text-xs text-texto-fraco">{formatarTelefone(tenant.telefone)}</p>}
      </div>
      <div className="flex items-center gap-2">
        <span
          aria-hidden
          className="flex size-8 items-center justify-center rounded-full bg-acento-fraco text-xs font-semibold text-acento"
        >
          {iniciais(usuario?.nome)}
        </span>
        <span className="hidden text-sm text-texto md:inline">{usuario?.nome}</span>
        <button
          type="button"
          aria-label="Sair"
          title="Sair"
          onClick={() => void store.sair()}
          className="rounded p-1.5 text-texto-fraco hover:bg-superficie-hover cursor-pointer"
        >
          <LogOut aria-hidden className="size-4" />
        </button>
      </div>
    </header>
  );
}
