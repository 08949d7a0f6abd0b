import { useCallback, useState } from 'react';
import { Plus } from 'lucide-react';
import { useTelaLarga } from '../../core/useTelaLarga';
import { FILTROS, type FiltroClientes } from '../api/listarClientes';
import { DialogoCliente } from '../componentes/DialogoCliente';
import { ListaClientes } from '../componentes/ListaClientes';
import { Alerta, Botao, CampoBusca } from '../kit';
import { contarClientes, DICA_SEM_CLIENTES, textoListaVazia } from '../regras/diretorio';
import { useDiretorio } from './useDiretorio';

/** "/clientes": the store's customers with their history, and the dialog that creates and corrects them. */
export function ClientesTela() {
  const larga = useTelaLarga();
  const [busca, setBusca] = useState('');
  const [filtro, setFiltro] = useState<FiltroClientes>('todos');
  const [alvo, setAlvo] = useState<'novo' | string | null>(null);
  const { linhas, carregou, erro, recarregar } = useDiretorio(busca, filtro);
  const onEditar = useCallback((id: string) => setAlvo(id), []);
  const vazia = textoListaVazia(carregou, busca !== '' || filtro !== 'todos');

  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-4">
      <header className="flex flex-wrap items-center gap-2">
        <h1 className="mr-auto text-xl font-semibold text-texto">Clientes</h1>
        <CampoBusca
          aria-label="Buscar clientes"
          placeholder="Buscar por nome, telefone ou CPF"
          value={busca}
          onChange={(e) => setBusca(e.target.value)}
          className="w-80"
          rotuloLimpar="Limpar busca"
          onLimpar={() => setBusca('')}
        />
        <Botao variante="primario" onClick={() => setAlvo('novo')}>
          <Plus size={16} /> Novo cliente
        </Botao>
      </header>

      {erro && <Alerta tom="erro">{erro}</Alerta>}

      <div className="flex flex-wrap items-center gap-1">
        {FILTROS.map((f) => (
          <button
            key={f.valor}
            type="button"
            aria-pressed={filtro === f.valor}
            onClick={() => setFiltro(f.valor)}
            className={`h-8 cursor-pointer rounded-md border px-3 text-sm ${
              filtro === f.valor ? 'border-acento bg-acento-fraco font-medium text-acento-forte' : 'border-borda-forte text-texto-fraco'
            }`}
          >
            {f.rotulo}
          </button>
        ))}
        <span className="ml-auto text-sm text-texto-fraco" data-testid="contagem-clientes">
          {contarClientes(linhas.length)}
        </span>
      </div>

      <ListaClientes
        clientes={linhas}
        larga={larga}
        onEditar={onEditar}
        vazio={
          <div className="rounded-lg border border-borda bg-superficie px-4 py-10 text-center">
            <p className="text-texto-fraco">{vazia.texto}</p>
            {vazia.dica && <p className="mt-1 text-xs text-texto-apagado">{DICA_SEM_CLIENTES}</p>}
          </div>
        }
      />

      {alvo !== null && (
        <DialogoCliente
          key={alvo}
          alvo={alvo}
          onFechar={() => setAlvo(null)}
          onSalvo={() => {
            setAlvo(null);
            recarregar();
          }}
        />
      )}
    </div>
  );
}
